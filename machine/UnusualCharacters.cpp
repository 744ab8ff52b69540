/*
 * Turns UTF-8 text into messages that spell out characters a reader would miss. The text functions
 * share one loop: decode at an offset, judge or name the code point, then advance by the decoded
 * length, which is at least one even for a bad byte, so each loop ends. Naming tries a sorted
 * table first, then names computed from ranges, and falls back to the bare code. Which characters
 * count as unusual is decided by a separate test, so the table and that test have to be kept in
 * step by hand. Nothing is kept between calls.
 */
#include "machine/UnusualCharacters.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

struct TNamed {
    char32_t Code;
    const char* Name;
};

// Sorted by code. The control characters go by their usual aliases, as
// Unicode names them only "<control>".
constexpr TNamed Names[] = {
    {0x00, "NULL"},
    {0x01, "START OF HEADING"},
    {0x02, "START OF TEXT"},
    {0x03, "END OF TEXT"},
    {0x04, "END OF TRANSMISSION"},
    {0x05, "ENQUIRY"},
    {0x06, "ACKNOWLEDGE"},
    {0x07, "ALERT"},
    {0x08, "BACKSPACE"},
    {0x09, "CHARACTER TABULATION"},
    {0x0A, "LINE FEED"},
    {0x0B, "LINE TABULATION"},
    {0x0C, "FORM FEED"},
    {0x0D, "CARRIAGE RETURN"},
    {0x0E, "SHIFT OUT"},
    {0x0F, "SHIFT IN"},
    {0x10, "DATA LINK ESCAPE"},
    {0x11, "DEVICE CONTROL ONE"},
    {0x12, "DEVICE CONTROL TWO"},
    {0x13, "DEVICE CONTROL THREE"},
    {0x14, "DEVICE CONTROL FOUR"},
    {0x15, "NEGATIVE ACKNOWLEDGE"},
    {0x16, "SYNCHRONOUS IDLE"},
    {0x17, "END OF TRANSMISSION BLOCK"},
    {0x18, "CANCEL"},
    {0x19, "END OF MEDIUM"},
    {0x1A, "SUBSTITUTE"},
    {0x1B, "ESCAPE"},
    {0x1C, "INFORMATION SEPARATOR FOUR"},
    {0x1D, "INFORMATION SEPARATOR THREE"},
    {0x1E, "INFORMATION SEPARATOR TWO"},
    {0x1F, "INFORMATION SEPARATOR ONE"},
    {0x20, "SPACE"},
    {0x7F, "DELETE"},
    {0x85, "NEXT LINE"},
    {0xA0, "NO-BREAK SPACE"},
    {0xAD, "SOFT HYPHEN"},
    {0x034F, "COMBINING GRAPHEME JOINER"},
    {0x061C, "ARABIC LETTER MARK"},
    {0x115F, "HANGUL CHOSEONG FILLER"},
    {0x1160, "HANGUL JUNGSEONG FILLER"},
    {0x1680, "OGHAM SPACE MARK"},
    {0x17B4, "KHMER VOWEL INHERENT AQ"},
    {0x17B5, "KHMER VOWEL INHERENT AA"},
    {0x180E, "MONGOLIAN VOWEL SEPARATOR"},
    {0x2000, "EN QUAD"},
    {0x2001, "EM QUAD"},
    {0x2002, "EN SPACE"},
    {0x2003, "EM SPACE"},
    {0x2004, "THREE-PER-EM SPACE"},
    {0x2005, "FOUR-PER-EM SPACE"},
    {0x2006, "SIX-PER-EM SPACE"},
    {0x2007, "FIGURE SPACE"},
    {0x2008, "PUNCTUATION SPACE"},
    {0x2009, "THIN SPACE"},
    {0x200A, "HAIR SPACE"},
    {0x200B, "ZERO WIDTH SPACE"},
    {0x200C, "ZERO WIDTH NON-JOINER"},
    {0x200D, "ZERO WIDTH JOINER"},
    {0x200E, "LEFT-TO-RIGHT MARK"},
    {0x200F, "RIGHT-TO-LEFT MARK"},
    {0x2028, "LINE SEPARATOR"},
    {0x2029, "PARAGRAPH SEPARATOR"},
    {0x202A, "LEFT-TO-RIGHT EMBEDDING"},
    {0x202B, "RIGHT-TO-LEFT EMBEDDING"},
    {0x202C, "POP DIRECTIONAL FORMATTING"},
    {0x202D, "LEFT-TO-RIGHT OVERRIDE"},
    {0x202E, "RIGHT-TO-LEFT OVERRIDE"},
    {0x202F, "NARROW NO-BREAK SPACE"},
    {0x205F, "MEDIUM MATHEMATICAL SPACE"},
    {0x2060, "WORD JOINER"},
    {0x2061, "FUNCTION APPLICATION"},
    {0x2062, "INVISIBLE TIMES"},
    {0x2063, "INVISIBLE SEPARATOR"},
    {0x2064, "INVISIBLE PLUS"},
    {0x2066, "LEFT-TO-RIGHT ISOLATE"},
    {0x2067, "RIGHT-TO-LEFT ISOLATE"},
    {0x2068, "FIRST STRONG ISOLATE"},
    {0x2069, "POP DIRECTIONAL ISOLATE"},
    {0x3000, "IDEOGRAPHIC SPACE"},
    {0x3164, "HANGUL FILLER"},
    {0xFEFF, "ZERO WIDTH NO-BREAK SPACE"},
    {0xFFA0, "HALFWIDTH HANGUL FILLER"},
    {0xFFFD, "REPLACEMENT CHARACTER"},
};

// Binary search, so an entry out of order in the table can make others unfindable. The search
// stops at the first entry not below Code, which need not be Code itself: 0x41 lands on 0x7F, and
// the equality test turns that into nullptr.
const char* ListedName(char32_t Code) {
    const auto* end = std::end(Names);
    const auto* found = std::lower_bound(std::begin(Names), end, Code,
                                         [](const TNamed& N, char32_t C) { return N.Code < C; });
    return found != end && found->Code == Code ? found->Name : nullptr;
}

// The names of the ASCII letters and digits, for their full-width forms,
// which Japanese input gives where a program wants R or L.
AnsiString AsciiName(char32_t Code) {
    static const char* const Digits[] = {"ZERO", "ONE", "TWO",   "THREE", "FOUR",
                                         "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};
    if (Code >= 'A' && Code <= 'Z')
        return AnsiString("LATIN CAPITAL LETTER ") + static_cast<char>(Code);
    // The letter is raised to its capital, as Unicode names write it: r gives LATIN SMALL LETTER
    // R.
    if (Code >= 'a' && Code <= 'z')
        return AnsiString("LATIN SMALL LETTER ") + static_cast<char>(Code - 'a' + 'A');
    if (Code >= '0' && Code <= '9')
        return AnsiString("DIGIT ") + Digits[Code - '0'];
    // Empty for punctuation, which tells the caller that no name can be built.
    return {};
}

AnsiString GeneratedName(char32_t Code) {
    if (Code >= 0xFF01 && Code <= 0xFF5E) {
        // The full-width forms run parallel to ASCII from 0x21 on: 0xFF32 - 0xFF01 + 0x21 is 0x52,
        // R. Full-width punctuation gets an empty name here, matches no range below and ends up
        // with its code alone.
        const AnsiString ascii = AsciiName(Code - 0xFF01 + 0x21);
        if (!ascii.empty())
            return "FULLWIDTH " + ascii;
    }
    if (Code >= 0xFE00 && Code <= 0xFE0F)
        return "VARIATION SELECTOR-" + std::to_string(Code - 0xFE00 + 1);
    // The numbering continues from the sixteen selectors of the first range: 0xFE0F is 16, 0xE0100
    // is 17 and 0xE01EF is 256.
    if (Code >= 0xE0100 && Code <= 0xE01EF)
        return "VARIATION SELECTOR-" + std::to_string(Code - 0xE0100 + 17);
    if (Code >= 0x80 && Code <= 0x9F)
        return "CONTROL";
    if (Code >= 0xE0000 && Code <= 0xE007F)
        return "TAG";
    return {};
}

// One character of UTF-8, or a byte that begins none: Length bytes, Code
// meaningful only when Valid.
struct TDecoded {
    char32_t Code = 0;
    std::size_t Length = 1;
    bool Valid = false;
};

// At must lie inside Text. Every failure returns d with Length still 1 and Valid false, so the
// caller moves on by a single byte and tries again there; a cut-off E2 80 therefore comes out as
// two bad bytes, not one.
TDecoded Decode(std::string_view Text, std::size_t At) {
    // Through unsigned char, since a plain char may be signed and 0x93 would then compare as
    // negative.
    const auto byte = [&](std::size_t I) { return static_cast<unsigned char>(Text[I]); };
    const unsigned char first = byte(At);
    TDecoded d;
    if (first < 0x80) {
        d.Code = first;
        d.Valid = true;
        return d;
    }
    std::size_t length = 0;
    char32_t code = 0, least = 0;
    // The first byte gives the length, its own payload bits and the least code that needs this
    // length. Continuation bytes (0x80 to 0xBF), C0, C1 and anything above F4 begin no character.
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        code = first & 0x1F;
        least = 0x80;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        code = first & 0x0F;
        least = 0x800;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        code = first & 0x07;
        least = 0x10000;
    } else {
        return d;
    }
    // Checked before the loop reads ahead, so a sequence cut off by the end of Text is never read
    // past it.
    if (At + length > Text.size())
        return d;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(At + i) & 0xC0) != 0x80)
            return d;
        // Each further byte adds six bits: E2 80 8B goes from 0x2 to 0x80 to 0x200B.
        code = (code << 6) | (byte(At + i) & 0x3F);
    }
    // Refuses what the bit patterns alone let through: overlong forms (E0 80 80 gives 0, below
    // 0x800), surrogates (ED A0 80 gives 0xD800) and codes past the last one (F4 90 80 80 gives
    // 0x110000).
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return d;
    d.Code = code;
    d.Length = length;
    d.Valid = true;
    return d;
}

// Digits is a minimum, filled with zeros: 9 becomes 0009, while 0xE0100 keeps its five digits.
AnsiString Hex(unsigned Value, int Digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", Digits, Value);
    return text;
}

} // namespace

AnsiString CharacterName(char32_t Code) {
    AnsiString text = "U+" + Hex(static_cast<unsigned>(Code), 4);
    // The table goes first, so 0x85 is NEXT LINE and not the general CONTROL of its range.
    if (const char* listed = ListedName(Code))
        return text + ' ' + listed;
    const AnsiString generated = GeneratedName(Code);
    return generated.empty() ? text : text + ' ' + generated;
}

bool IsUnusualCharacter(char32_t Code) {
    if (Code < 0x20 || (Code >= 0x7F && Code <= 0xA0))
        return true;
    switch (Code) {
    case 0xAD:
    case 0x034F:
    case 0x061C:
    case 0x115F:
    case 0x1160:
    case 0x1680:
    case 0x17B4:
    case 0x17B5:
    case 0x180E:
    case 0x3000:
    case 0x3164:
    case 0xFEFF:
    case 0xFFA0:
        return true;
    default:
        break;
    }
    // Some codes in these ranges have no name here, such as U+FFF9; they are still reported, by
    // code only.
    return (Code >= 0x2000 && Code <= 0x200F) || (Code >= 0x2028 && Code <= 0x202F) ||
           (Code >= 0x205F && Code <= 0x206F) || (Code >= 0xFE00 && Code <= 0xFE0F) ||
           (Code >= 0xFFF9 && Code <= 0xFFFB) || (Code >= 0xE0000 && Code <= 0xE01EF);
}

bool HasUnusualCharacters(std::string_view Text) {
    for (std::size_t at = 0; at < Text.size();) {
        const TDecoded d = Decode(Text, at);
        if (!d.Valid || IsUnusualCharacter(d.Code))
            return true;
        at += d.Length;
    }
    return false;
}

bool HasSpaceLikeCharacters(std::string_view Text) {
    for (std::size_t at = 0; at < Text.size();) {
        const TDecoded d = Decode(Text, at);
        if (d.Valid) {
            // Narrower than the unusual characters: zero-width ones, line feed and carriage return
            // do not count, and bad bytes are passed over.
            const char32_t c = d.Code;
            if (c == 0x09 || c == 0x0B || c == 0x0C || c == 0xA0 || c == 0x1680 ||
                (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000)
                return true;
        }
        at += d.Length;
    }
    return false;
}

std::size_t CharacterCount(std::string_view Text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < Text.size(); ++count)
        at += Decode(Text, at).Length;
    return count;
}

AnsiString DescribeCharacters(std::string_view Text, bool AllNonAscii) {
    std::vector<AnsiString> parts;
    AnsiString plain;
    // Closes the run of ordinary characters before adding a named part, which keeps the parts in
    // text order. Two named characters in a row leave no empty part between them.
    const auto named = [&](AnsiString Name) {
        if (!plain.empty())
            parts.push_back(std::move(plain));
        // A moved-from string has no guaranteed content, so it is emptied before the next run.
        plain.clear();
        parts.push_back(std::move(Name));
    };
    for (std::size_t at = 0; at < Text.size();) {
        const TDecoded d = Decode(Text, at);
        if (!d.Valid)
            named("the byte 0x" + Hex(static_cast<unsigned char>(Text[at]), 2));
        else if (IsUnusualCharacter(d.Code) || (AllNonAscii && d.Code >= 0x80))
            named(CharacterName(d.Code));
        else
            plain.append(Text.substr(at, d.Length));
        at += d.Length;
    }
    // The last run has no named character after it to close it.
    if (!plain.empty())
        parts.push_back(std::move(plain));
    AnsiString text;
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i > 0 ? " followed by " : "") + parts[i];
    return text;
}

AnsiString DescribeUnusual(std::string_view Text) {
    // The check is needed because DescribeCharacters gives q0 back as q0, not as an empty text.
    return HasUnusualCharacters(Text) ? DescribeCharacters(Text) : AnsiString();
}
