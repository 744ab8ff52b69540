/*
 * Converts text between UTF-16 and four byte encodings. Decode and Encode pick the converter; the
 * CP932 ones come from Cp932Codec.h, the others are here and work one character at a time through
 * ReadUtf8, ReadUtf16 and AppendUtf16. The converters here do not stop at bad input: they put
 * U+FFFD in its place and clear the flag Whole. The public functions differ in how they use that
 * flag: DecodeText and EncodeText ignore it, while the Whole and Exactly forms return nothing when
 * it is cleared. The converters here never set Whole to true, so the caller must do so first.
 */
#include "files/AnsiCodec.h"

#include "files/Cp932Codec.h"

#include <algorithm>

namespace {

constexpr char16_t Replacement = 0xFFFD;

// Takes a char32_t so that it serves single units and finished characters alike. ReadUtf16 joins
// proper pairs into values from 0x10000 up, so a result of its that passes this test or the next
// is half a pair standing alone.
bool IsHighSurrogate(char32_t C) {
    return C >= 0xD800 && C <= 0xDBFF;
}
bool IsLowSurrogate(char32_t C) {
    return C >= 0xDC00 && C <= 0xDFFF;
}

// Expects no value above U+10FFFF. U+1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, give
// D83D and its lower ten, 0x200, give DE00.
void AppendUtf16(std::u16string& Out, char32_t C) {
    if (C < 0x10000) {
        Out += static_cast<char16_t>(C);
        return;
    }
    C -= 0x10000;
    Out += static_cast<char16_t>(0xD800 + (C >> 10));
    Out += static_cast<char16_t>(0xDC00 + (C & 0x3FF));
}

// The character that begins at Text[I], and how many units it takes; half a
// pair standing alone is given as itself, one unit long.
char32_t ReadUtf16(std::u16string_view Text, std::size_t& I) {
    const char16_t c = Text[I++];
    if (IsHighSurrogate(c) && I < Text.size() && IsLowSurrogate(Text[I]))
        return 0x10000 + ((c - 0xD800) << 10) + (Text[I++] - 0xDC00);
    return c;
}

// The length of the UTF-8 sequence at Bytes[I] and its character; length 0
// when the bytes there are no character (a stray or missing continuation, an
// overlong form, a surrogate, or beyond U+10FFFF).
std::size_t ReadUtf8(std::string_view Bytes, std::size_t I, char32_t& C) {
    // Bytes[I] must exist. C may hold a half-built value when the result is 0, so it counts only
    // with a length above 0.
    const auto lead = static_cast<unsigned char>(Bytes[I]);
    std::size_t length = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        C = lead;
        return 1;
    }
    // C0 and C1 are left out because they could only begin overlong forms, and F5 and up because
    // they would lie beyond U+10FFFF. The bytes 80 to BF only continue a sequence. least is the
    // smallest character that needs this length.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, C = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, C = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, C = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    // Stops a sequence cut off by the end of the text from being read past it.
    if (Bytes.size() - I < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(Bytes[I + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        C = C << 6 | (next & 0x3F);
    }
    // The bits can be well formed and still name no character: E0 80 AF gives 0x2F, below 0x800;
    // ED A0 80 gives the surrogate D800; F4 90 80 80 gives 0x110000.
    if (C < least || C > 0x10FFFF || IsHighSurrogate(C) || IsLowSurrogate(C))
        return 0;
    return length;
}

std::u16string Utf8ToUnicode(std::string_view Bytes, bool& Whole) {
    std::u16string text;
    // Enough for any input, as no byte yields more than one unit: four bytes make at most a pair.
    text.reserve(Bytes.size());
    for (std::size_t i = 0; i < Bytes.size();) {
        char32_t c = 0;
        const std::size_t length = ReadUtf8(Bytes, i, c);
        if (length == 0) {
            Whole = false;
            text += Replacement;
            // Moves on by one byte only, so a good character right after a broken sequence is not
            // lost. E2 82 41 becomes two U+FFFD and then "A".
            ++i;
            continue;
        }
        AppendUtf16(text, c);
        i += length;
    }
    return text;
}

std::string UnicodeToUtf8(std::u16string_view Text, bool& Whole) {
    std::string bytes;
    // Three bytes a unit is the most there can be; a pair takes four bytes for its two units.
    bytes.reserve(Text.size() * 3);
    for (std::size_t i = 0; i < Text.size();) {
        char32_t c = ReadUtf16(Text, i);
        // A surrogate has no UTF-8 form, so U+FFFD is written and comes out as EF BF BD.
        if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            Whole = false;
            c = Replacement;
        }
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (c < 0x800) {
            bytes += static_cast<char>(0xC0 | c >> 6);
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // The shift binds tighter than the or: the lead byte takes the top bits, and each
            // following byte six more. U+20AC becomes E2 82 AC.
            bytes += static_cast<char>(0xE0 | c >> 12);
            bytes += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            bytes += static_cast<char>(0xF0 | c >> 18);
            bytes += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            bytes += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return bytes;
}

std::u16string Utf16ToUnicode(std::string_view Bytes, bool BigEndian, bool& Whole) {
    // The division drops an odd last byte, which is dealt with after the loop. All units are put
    // together first so that ReadUtf16 can look at the one that follows.
    std::u16string units(Bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto first = static_cast<unsigned char>(Bytes[2 * i]);
        const auto second = static_cast<unsigned char>(Bytes[2 * i + 1]);
        units[i] = static_cast<char16_t>(BigEndian ? first << 8 | second : second << 8 | first);
    }
    std::u16string text;
    text.reserve(units.size() + 1);
    for (std::size_t i = 0; i < units.size();) {
        const char32_t c = ReadUtf16(units, i);
        if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            Whole = false;
            text += Replacement;
        } else {
            AppendUtf16(text, c);
        }
    }
    // Half a unit at the end counts as one bad character; the extra unit reserved above is for it.
    if (Bytes.size() % 2 != 0) {
        Whole = false;
        text += Replacement;
    }
    return text;
}

std::string UnicodeToUtf16(std::u16string_view Text, bool BigEndian, bool& Whole) {
    std::string bytes;
    bytes.reserve(Text.size() * 2);
    std::u16string units;
    for (std::size_t i = 0; i < Text.size();) {
        char32_t c = ReadUtf16(Text, i);
        if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            Whole = false;
            c = Replacement;
        }
        units.clear();
        // Splits a character beyond U+FFFF into its pair again. The byte order applies within each
        // unit, not to the pair: the high surrogate comes first in both encodings.
        AppendUtf16(units, c);
        for (const char16_t unit : units) {
            const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
            // U+20AC is written 20 AC in big-endian order and AC 20 in little-endian.
            bytes += BigEndian ? high : low;
            bytes += BigEndian ? low : high;
        }
    }
    return bytes;
}

std::u16string Decode(std::string_view Bytes, TTextEncoding Encoding, bool& Whole) {
    switch (Encoding) {
    case TTextEncoding::Cp932:
        return Cp932ToUnicode(Bytes, Whole);
    case TTextEncoding::Utf8:
        return Utf8ToUnicode(Bytes, Whole);
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE:
        return Utf16ToUnicode(Bytes, Encoding == TTextEncoding::Utf16BE, Whole);
    }
    // Reached only by a value that is none of the enumerators, which is then read as UTF-8. Encode
    // does the same, so the two stay in step.
    return Utf8ToUnicode(Bytes, Whole);
}

std::string Encode(std::u16string_view Text, TTextEncoding Encoding, bool& Whole) {
    switch (Encoding) {
    case TTextEncoding::Cp932:
        return UnicodeToCp932(Text, Whole);
    case TTextEncoding::Utf8:
        return UnicodeToUtf8(Text, Whole);
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE:
        return UnicodeToUtf16(Text, Encoding == TTextEncoding::Utf16BE, Whole);
    }
    return UnicodeToUtf8(Text, Whole);
}

} // namespace

std::u16string DecodeText(std::string_view Bytes, TTextEncoding Encoding) {
    bool whole = true;
    return Decode(Bytes, Encoding, whole);
}

std::string EncodeText(std::u16string_view Text, TTextEncoding Encoding) {
    bool whole = true;
    return Encode(Text, Encoding, whole);
}

// The Unicode encodings have one form for each character, so a whole decoding
// encodes back to the same bytes. CP932 has two codes for some characters and
// writes only one of them.
std::optional<std::u16string> DecodeWhole(std::string_view Bytes, TTextEncoding Encoding) {
    bool whole = true;
    std::u16string text = Decode(Bytes, Encoding, whole);
    if (!whole)
        return std::nullopt;
    return text;
}

std::optional<std::u16string> DecodeExactly(std::string_view Bytes, TTextEncoding Encoding) {
    std::optional<std::u16string> text = DecodeWhole(Bytes, Encoding);
    // Needed only as an argument: comparing the bytes decides, whatever the flag says. The
    // comparison is limited to CP932 because only there can a whole decoding encode to other
    // bytes.
    bool whole = true;
    if (text && Encoding == TTextEncoding::Cp932 && Encode(*text, Encoding, whole) != Bytes)
        return std::nullopt;
    return text;
}

std::optional<std::string> EncodeExactly(std::u16string_view Text, TTextEncoding Encoding) {
    bool whole = true;
    // CP932 is called directly because Encode has no way to pass the third argument. For the other
    // encodings the only failure is half a surrogate pair standing alone.
    std::string bytes = Encoding == TTextEncoding::Cp932 ? UnicodeToCp932(Text, whole, true)
                                                         : Encode(Text, Encoding, whole);
    if (!whole)
        return std::nullopt;
    return bytes;
}

// Gives an offset in bytes, not characters. It has to judge bytes by the same rules as the
// decoders, so a change to what counts as a character must be made in both.
std::size_t FirstUndecodable(std::string_view Bytes, TTextEncoding Encoding) {
    switch (Encoding) {
    case TTextEncoding::Cp932: {
        bool whole = true;
        // Stays npos, the answer for text without a fault, unless the call stores an offset.
        std::size_t first = std::string_view::npos;
        Cp932ToUnicode(Bytes, whole, &first);
        return first;
    }
    case TTextEncoding::Utf8:
        for (std::size_t i = 0; i < Bytes.size();) {
            char32_t c = 0;
            const std::size_t length = ReadUtf8(Bytes, i, c);
            // For a broken sequence this is the offset of its lead byte, not of the byte that
            // failed to continue it.
            if (length == 0)
                return i;
            i += length;
        }
        return std::string_view::npos;
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE: {
        const bool bigEndian = Encoding == TTextEncoding::Utf16BE;
        // Reads two bytes, so I + 1 must lie inside Bytes; the conditions below check that before
        // each call.
        const auto unitAt = [&](std::size_t I) -> char16_t {
            const auto first = static_cast<unsigned char>(Bytes[I]);
            const auto second = static_cast<unsigned char>(Bytes[I + 1]);
            return static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
        };
        std::size_t i = 0;
        for (; i + 1 < Bytes.size(); i += 2) {
            const char16_t unit = unitAt(i);
            // Steps over the second half of a pair, and the loop's own step then passes the first.
            // Without it a proper low surrogate would be taken for one standing alone.
            if (IsHighSurrogate(unit) && i + 3 < Bytes.size() && IsLowSurrogate(unitAt(i + 2)))
                i += 2;
            else if (IsHighSurrogate(unit) || IsLowSurrogate(unit))
                return i;
        }
        // An odd last byte ends the loop with i on it: with five bytes i stops at 4, which is
        // returned. With an even count i equals the size.
        return i < Bytes.size() ? i : std::string_view::npos;
    }
    }
    return std::string_view::npos;
}

// True for no bytes at all. The cast matters where char is signed: bytes from 0x80 up would be
// negative there and pass as less than 0x80.
bool IsAscii(std::string_view Bytes) {
    return std::all_of(Bytes.begin(), Bytes.end(),
                       [](char C) { return static_cast<unsigned char>(C) < 0x80; });
}
