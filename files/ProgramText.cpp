#include "files/ProgramText.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::string_view Utf8Mark("\xEF\xBB\xBF", 3);
constexpr std::string_view Utf16LEMark("\xFF\xFE", 2);
constexpr std::string_view Utf16BEMark("\xFE\xFF", 2);

std::string Number(long long Value) {
    return std::to_string(Value);
}

// Upper-case hexadecimal, at least Digits digits.
std::string Hex(unsigned Value, std::size_t Digits) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), digits[Value % 16]);
        Value /= 16;
    } while (Value != 0);
    if (text.size() < Digits)
        text.insert(0, Digits - text.size(), '0');
    return text;
}

std::string EncodingName(TTextEncoding Encoding) {
    switch (Encoding) {
    case TTextEncoding::Utf8:
        return "UTF-8";
    case TTextEncoding::Utf16LE:
        return "UTF-16 LE";
    case TTextEncoding::Utf16BE:
        return "UTF-16 BE";
    case TTextEncoding::Cp932:
        break;
    }
    return "CP932";
}

// The box's document takes the separators for line breaks, and U+FDD0 and
// U+FDD1 (characters that no text holds) for the bounds of a frame.
bool BecomesALineBreakInTheBox(char16_t C) {
    return C == 0x2028 || C == 0x2029 || C == 0xFDD0 || C == 0xFDD1;
}

// The text's own line breaks are read by the rule of the reader, so that
// whatever is written reads back as the same lines.
std::u16string WithLineBreaks(std::u16string_view Text, TLineBreak LineBreak) {
    const std::u16string lines = NormaliseLineBreaksOf(Text);
    if (LineBreak == TLineBreak::Lf)
        return lines;
    const std::u16string_view breakText = LineBreak == TLineBreak::Cr ? u"\r" : u"\r\n";
    std::u16string result;
    result.reserve(lines.size());
    for (char16_t c : lines) {
        if (c == u'\n')
            result += breakText;
        else
            result += c;
    }
    return result;
}

// The line breaks of Text, counted by kind.
struct TLineBreakCounts {
    std::size_t CrLf = 0, Lf = 0, Cr = 0;
    int Kinds() const { return (CrLf > 0) + (Lf > 0) + (Cr > 0); }
    // The kind most lines end in; on a tie, CR LF before LF before CR, the
    // first being what the older Windows systems wrote.
    TLineBreak Most() const {
        if (CrLf >= Lf && CrLf >= Cr)
            return TLineBreak::CrLf;
        return Lf >= Cr ? TLineBreak::Lf : TLineBreak::Cr;
    }
};

TLineBreakCounts CountLineBreaks(std::u16string_view Text) {
    TLineBreakCounts counts;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n')
            ++counts.CrLf, ++i;
        else if (Text[i] == u'\r')
            ++counts.Cr;
        else if (Text[i] == u'\n')
            ++counts.Lf;
    }
    return counts;
}

// The line, counted from 1, that holds the unit at Offset; each CR LF, CR
// alone and LF alone ends one, as the reader counts them.
template <typename TUnitAt>
long long LineAt(std::size_t Offset, std::size_t UnitSize, TUnitAt UnitAt) {
    long long line = 1;
    for (std::size_t i = 0; i < Offset; i += UnitSize) {
        const char16_t unit = UnitAt(i);
        if (unit == u'\n' || (unit == u'\r' && (i + UnitSize >= Offset || UnitAt(i + UnitSize) != u'\n')))
            ++line;
    }
    return line;
}

long long LineOfByte(std::string_view Body, std::size_t Offset, TTextEncoding Encoding) {
    if (Encoding == TTextEncoding::Utf16LE || Encoding == TTextEncoding::Utf16BE) {
        const bool bigEndian = Encoding == TTextEncoding::Utf16BE;
        return LineAt(Offset - Offset % 2, 2, [&](std::size_t I) -> char16_t {
            if (I + 1 >= Body.size())
                return 0;
            const auto first = static_cast<unsigned char>(Body[I]);
            const auto second = static_cast<unsigned char>(Body[I + 1]);
            return static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
        });
    }
    // In UTF-8 and CP932 the bytes of CR and LF are never part of another
    // character.
    return LineAt(Offset, 1, [&](std::size_t I) {
        return static_cast<char16_t>(static_cast<unsigned char>(Body[I]));
    });
}

long long LineOfText(std::u16string_view Text, std::size_t Index) {
    return LineAt(Index, 1, [&](std::size_t I) { return Text[I]; });
}

// The bytes at Offset, as a person compares them with a hex view: the byte
// that is no character and the one after it, unless that ends the line.
std::string BytesAt(std::string_view Body, std::size_t Offset, std::size_t Count) {
    std::string bytes;
    for (std::size_t i = Offset; i < std::min(Body.size(), Offset + Count); ++i) {
        const auto byte = static_cast<unsigned char>(Body[i]);
        if (i > Offset && (byte == '\r' || byte == '\n'))
            break;
        if (!bytes.empty())
            bytes += ' ';
        bytes += Hex(byte, 2);
    }
    return bytes;
}

// UTF-16 of mostly ASCII text has a 0 in every second byte, which no
// program file in a byte encoding has. Read as such, each 0 would become a
// character of the program, and each line break two.
std::optional<TTextEncoding> LooksLikeUtf16WithoutMark(std::string_view Body) {
    if (Body.size() < 8)
        return std::nullopt;
    std::size_t zeros[2] = {0, 0};
    for (std::size_t i = 0; i + 1 < Body.size(); i += 2)
        for (std::size_t k = 0; k < 2; ++k)
            zeros[k] += Body[i + k] == '\0';
    const std::size_t pairs = Body.size() / 2;
    for (std::size_t k = 0; k < 2; ++k)
        if (zeros[k] * 4 >= pairs * 3 && zeros[1 - k] * 8 < pairs)
            return k == 0 ? TTextEncoding::Utf16BE : TTextEncoding::Utf16LE;
    return std::nullopt;
}

} // namespace

TTextEncoding DetectEncoding(std::string_view Bytes, std::size_t& MarkLength) {
    for (TTextEncoding encoding :
         {TTextEncoding::Utf8, TTextEncoding::Utf16LE, TTextEncoding::Utf16BE}) {
        const std::string_view mark = ByteOrderMark(encoding);
        if (Bytes.substr(0, mark.size()) == mark) {
            MarkLength = mark.size();
            return encoding;
        }
    }
    MarkLength = 0;
    return TTextEncoding::Cp932;
}

std::string_view ByteOrderMark(TTextEncoding Encoding) {
    switch (Encoding) {
    case TTextEncoding::Utf8:
        return Utf8Mark;
    case TTextEncoding::Utf16LE:
        return Utf16LEMark;
    case TTextEncoding::Utf16BE:
        return Utf16BEMark;
    case TTextEncoding::Cp932:
        break;
    }
    return {};
}

std::u16string NormaliseLineBreaksOf(std::u16string_view Text) {
    std::u16string result;
    result.reserve(Text.size());
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char16_t c = Text[i];
        if (c == u'\r') {
            result += u'\n';
            if (i + 1 < Text.size() && Text[i + 1] == u'\n')
                ++i;
        } else {
            result += c;
        }
    }
    return result;
}

std::string DescribeLoadChanges(const TLoadChanges& Changes, const TFileFormat& Format) {
    std::string changes;
    if (Changes.LineBreaksUnified)
        changes += std::string("line breaks unified to ") +
                   (Format.LineBreak == TLineBreak::CrLf ? "CR LF"
                    : Format.LineBreak == TLineBreak::Lf ? "LF"
                                                         : "CR");
    if (Changes.SecondCodes) {
        if (!changes.empty())
            changes += "; ";
        changes += "CP932 second codes read as their characters, to be saved as Windows writes "
                   "them";
    }
    return changes;
}

std::string ProgramTextRefusalOf(std::u16string_view Text) {
    long long line = 1;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = Text.find(u'\n', start);
        const bool last = end == std::u16string_view::npos;
        if (last)
            end = Text.size();
        if (static_cast<std::ptrdiff_t>(end - start) > MaxProgramLineLength)
            return "Line " + Number(line) + " has " + Number(static_cast<long long>(end - start)) +
                   " characters, more than the " + Number(MaxProgramLineLength) +
                   " that a line of the program box may have";
        // A last empty line is no line of the box.
        if (line > MaxProgramLines && !(last && start == end))
            return "Its lines go on past line " + Number(MaxProgramLines) +
                   ", the most that the program box may hold";
        if (last)
            return {};
        start = end + 1;
        ++line;
    }
}

std::optional<TDecodedProgram> DecodeProgramBytes(std::string_view Bytes, std::string& Refusal) {
    std::size_t markLength = 0;
    TDecodedProgram program;
    program.Format = {DetectEncoding(Bytes, markLength), markLength > 0, TLineBreak::CrLf};
    TFileFormat& format = program.Format;
    const std::string_view body = Bytes.substr(markLength);
    std::optional<std::u16string> text;
    if (format.Mark) {
        if (!(text = DecodeWhole(body, format.Encoding))) {
            const std::size_t bad = FirstUndecodable(body, format.Encoding);
            const std::string name = EncodingName(format.Encoding);
            Refusal = "It begins with the byte-order mark of " + name + ", but line " +
                      Number(LineOfByte(body, bad, format.Encoding)) + " is not " + name +
                      ": the bytes " +
                      BytesAt(body, bad, format.Encoding == TTextEncoding::Utf8 ? 1 : 2) +
                      " are no character";
            return std::nullopt;
        }
    } else if (const std::optional<TTextEncoding> utf16 = LooksLikeUtf16WithoutMark(body)) {
        const std::string name = EncodingName(*utf16);
        Refusal = "It looks like " + name +
                  " text without a byte-order mark: from line 1 on, every second byte is 0. "
                  "Save it as " +
                  name + " with a byte-order mark, or as UTF-8";
        return std::nullopt;
    } else if (IsAscii(body)) {
        text = DecodeText(body, TTextEncoding::Cp932);
    } else if ((text = DecodeExactly(body, TTextEncoding::Utf8))) {
        format.Encoding = TTextEncoding::Utf8;
    } else if ((text = DecodeWhole(body, TTextEncoding::Cp932))) {
        program.Changes.SecondCodes = EncodeText(*text, TTextEncoding::Cp932) != body;
    } else {
        const std::size_t bad = FirstUndecodable(body, TTextEncoding::Cp932);
        Refusal = "It is not text: line " + Number(LineOfByte(body, bad, TTextEncoding::Cp932)) +
                  " is neither UTF-8 nor CP932 (the bytes " + BytesAt(body, bad, 2) +
                  " are no character in CP932)";
        return std::nullopt;
    }
    const std::u16string& decoded = *text;
    for (std::size_t i = 0; i < decoded.size(); ++i)
        if (BecomesALineBreakInTheBox(decoded[i])) {
            Refusal = "Line " + Number(LineOfText(decoded, i)) + " holds the character U+" +
                      Hex(decoded[i], 1) + ", which the program box would turn into a line break";
            return std::nullopt;
        }
    const TLineBreakCounts breaks = CountLineBreaks(decoded);
    if (breaks.Kinds() > 0)
        format.LineBreak = breaks.Most();
    program.Changes.LineBreaksUnified = breaks.Kinds() > 1;
    program.Text = NormaliseLineBreaksOf(decoded);
    if (std::string refusal = ProgramTextRefusalOf(program.Text); !refusal.empty()) {
        Refusal = refusal;
        return std::nullopt;
    }
    return program;
}

std::string EncodeProgramText(std::u16string_view Text, const TFileFormat& Format) {
    std::string bytes(Format.Mark ? ByteOrderMark(Format.Encoding) : std::string_view());
    bytes += EncodeText(WithLineBreaks(Text, Format.LineBreak), Format.Encoding);
    return bytes;
}

// The box's format fails a text when the encoding cannot hold a character,
// and also when its bytes would be read otherwise: CP932 bytes that happen to
// be UTF-8, or UTF-8 without a mark that begins with U+FEFF. UTF-8 with its
// mark reads back every text the box can hold.
std::string SavedProgramBytes(std::u16string_view Text, TFileFormat& Format) {
    const std::u16string lines = WithLineBreaks(Text, Format.LineBreak);
    if (std::optional<std::string> body = EncodeExactly(lines, Format.Encoding)) {
        std::string bytes(Format.Mark ? ByteOrderMark(Format.Encoding) : std::string_view());
        bytes += *body;
        std::string refusal;
        const std::optional<TDecodedProgram> reread = DecodeProgramBytes(bytes, refusal);
        if (reread && !reread->Changes.Any() && reread->Text == NormaliseLineBreaksOf(Text))
            return bytes;
    }
    Format = {TTextEncoding::Utf8, true, Format.LineBreak};
    return EncodeProgramText(Text, Format);
}
