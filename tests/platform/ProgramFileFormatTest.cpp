// The program file format byte for byte: marks, line breaks, encodings.
#include "platform/ProgramFile.h"
#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace std::string_literals;

// The cases hold std::u16string so that each code unit, zeros and surrogates included, can be
// spelled as an escape; this turns one into the QString that EncodeProgram takes.
QString Q(const std::u16string& Text) {
    return QString::fromStdU16String(Text);
}

// Writes two hex digits and a space for each byte, so 0x83 becomes "83 ". The loop variable must
// be unsigned: where plain char is signed, 0x83 would be negative and b >> 4 would index in front
// of the digit table.
std::string Hex(const std::string& Bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : Bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
        out += ' ';
    }
    return out;
}

// "プログラム" (program) in CP932, UTF-8, UTF-16 LE and UTF-16 BE.
const std::u16string Japanese = u"\u30D7\u30ED\u30B0\u30E9\u30E0";
// Each character takes two bytes, and the second may lie in the ASCII range: 0x76 in the first
// pair is also "v", 0x4F in the third is also "O". A byte therefore has a meaning only together
// with the one before it.
const std::string JapaneseCp932 = "\x83\x76\x83\x8D\x83\x4F\x83\x89\x83\x80";
const std::string JapaneseUtf8 = "\xE3\x83\x97\xE3\x83\xAD\xE3\x82\xB0\xE3\x83\xA9\xE3\x83\xA0";
const std::string JapaneseUtf16LE = "\xD7\x30\xED\x30\xB0\x30\xE9\x30\xE0\x30";
const std::string JapaneseUtf16BE = "\x30\xD7\x30\xED\x30\xB0\x30\xE9\x30\xE0";

// One file content with the text and encoding expected from it. Bytes is a std::string, not a char
// pointer, because UTF-16 and binary cases contain zero bytes that would end a C string.
struct TDecodeCase {
    const char* Name;
    std::string Bytes;
    std::u16string Text;
    TTextEncoding Encoding;
};

// gtest finds this overload by argument-dependent lookup, so it has to stay in the namespace of
// the case type. Without it a failing case would be reported as a dump of the object's raw bytes.
void PrintTo(const TDecodeCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class DecodeProgramTest : public testing::TestWithParam<TDecodeCase> {};

// Text and encoding are checked separately because a wrong guess of the encoding can still give
// the right text: pure ASCII reads the same as CP932 and as UTF-8. The bytes are added in hex
// since many of them cannot be printed.
TEST_P(DecodeProgramTest, GivesTheTextAndTheEncoding) {
    const TDecodeCase& c = GetParam();
    const TProgramText result = DecodeProgram(c.Bytes);
    EXPECT_EQ(result.Text.toStdU16String(), c.Text) << Hex(c.Bytes);
    EXPECT_EQ(result.Encoding, c.Encoding);
}

// Literals with zero bytes need the s suffix, or the string would end at the first zero. Some are
// split in two because a hex escape swallows every hex digit after it: "\xFF" directly followed by
// "a" would be read as one escape. Bad input becomes U+FFFD and decoding goes on: FF FE 61 00 62
// gives "a" and one U+FFFD for the odd last byte, and DC 00 in big endian, a low surrogate with no
// high one before it, gives one too. EF BB without BF is no mark, so both bytes are read as CP932.
INSTANTIATE_TEST_SUITE_P(
    Files, DecodeProgramTest,
    testing::Values(
        TDecodeCase{"Cp932", "q0 1 X q1 R\r\n* " + JapaneseCp932, u"q0 1 X q1 R\n* " + Japanese,
                    TTextEncoding::Ansi},
        TDecodeCase{"Utf8WithMark", "\xEF\xBB\xBF" + JapaneseUtf8 + "\r\nq0", Japanese + u"\nq0",
                    TTextEncoding::Utf8},
        TDecodeCase{"Utf16LEWithMark", "\xFF\xFE" + JapaneseUtf16LE + "\r\0\n\0"s, Japanese + u"\n",
                    TTextEncoding::Utf16LE},
        TDecodeCase{"Utf16BEWithMark", "\xFE\xFF" + JapaneseUtf16BE + "\0\r\0\n"s, Japanese + u"\n",
                    TTextEncoding::Utf16BE},
        // Without its mark UTF-8 is read as CP932, garbled but whole.
        TDecodeCase{"Utf8WithoutMark", "\xC3\xA9", u"\uFF83\uFF69", TTextEncoding::Ansi},
        TDecodeCase{"LfOnly", "a\nb\nc", u"a\nb\nc", TTextEncoding::Ansi},
        TDecodeCase{"CrOnly", "a\rb\rc\r", u"a\nb\nc\n", TTextEncoding::Ansi},
        TDecodeCase{"MixedBreaks", "a\r\nb\rc\nd", u"a\nb\nc\nd", TTextEncoding::Ansi},
        // Only a CR directly followed by an LF is a pair.
        TDecodeCase{"CrCrLf", "a\r\r\nb", u"a\n\nb", TTextEncoding::Ansi},
        TDecodeCase{"LfCr", "a\n\rb", u"a\n\nb", TTextEncoding::Ansi},
        TDecodeCase{"EndingWithEmptyLine", "a\r\n\r\n", u"a\n\n", TTextEncoding::Ansi},
        TDecodeCase{"Empty", "", u"", TTextEncoding::Ansi},
        TDecodeCase{"OnlyAMark", "\xEF\xBB\xBF", u"", TTextEncoding::Utf8},
        // A mark is taken once; a second one belongs to the text.
        TDecodeCase{"TwoMarks", "\xEF\xBB\xBF\xEF\xBB\xBF", u"\uFEFF", TTextEncoding::Utf8},
        // EF BB BF is tested before FF FE; FF FE before FE FF.
        TDecodeCase{"Utf16LEMarkThenBEMark", "\xFF\xFE\xFE\xFF", u"\uFFFE", TTextEncoding::Utf16LE},
        // A text beginning with what looks like a mark is kept as it is, not
        // byte-swapped.
        TDecodeCase{"Utf16LEMarkThenSwappedMark",
                    "\xFF\xFE\xFE\xFF"
                    "a\0"s,
                    u"\uFFFEa", TTextEncoding::Utf16LE},
        TDecodeCase{"PartialUtf8Mark", "\xEF\xBB", u"\uFFFD\uFF7B", TTextEncoding::Ansi},
        TDecodeCase{"OddUtf16Length",
                    "\xFF\xFE"
                    "a\0b"s,
                    u"a\uFFFD", TTextEncoding::Utf16LE},
        TDecodeCase{"InvalidUtf8",
                    "\xEF\xBB\xBF"
                    "a\xFF\xC3z",
                    u"a\uFFFD\uFFFDz", TTextEncoding::Utf8},
        TDecodeCase{"LoneSurrogateUtf16BE", "\xFE\xFF\xDC\x00\x00x"s, u"\uFFFDx",
                    TTextEncoding::Utf16BE},
        TDecodeCase{"BinaryWithNul", "\x00\x01\x7F\r"s, u"\u0000\u0001\u007F\n"s,
                    TTextEncoding::Ansi}),
    ByName());

// The opposite direction to TDecodeCase: the text and the chosen encoding go in, the exact file
// content is expected. Text may use any line break, while Bytes has CR LF for each of them.
struct TEncodeCase {
    const char* Name;
    std::u16string Text;
    TTextEncoding Encoding;
    std::string Bytes;
};

void PrintTo(const TEncodeCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class EncodeProgramTest : public testing::TestWithParam<TEncodeCase> {};

// Both sides are turned into hex before they are compared, so a failure shows marks, zero bytes
// and line breaks as readable digits.
TEST_P(EncodeProgramTest, GivesTheFileBytes) {
    const TEncodeCase& c = GetParam();
    EXPECT_EQ(Hex(EncodeProgram(Q(c.Text), c.Encoding)), Hex(c.Bytes));
}

// An empty text still gets its mark in UTF-8, three bytes in all, so that reading the file gives
// UTF-8 again; in CP932 it gives an empty file. In the stray return case "a\rb\r\nc" has two
// breaks, not three, and both come out as CR LF. A break at the end is written only if the text
// has one: "a\nb" stays without. The emoji is two UTF-16 units but one character, hence the single
// "?".
INSTANTIATE_TEST_SUITE_P(
    Texts, EncodeProgramTest,
    testing::Values(
        TEncodeCase{"Cp932NoMark", u"* " + Japanese + u"\nq0 1 X q1 R", TTextEncoding::Ansi,
                    "* " + JapaneseCp932 + "\r\nq0 1 X q1 R"},
        TEncodeCase{"Utf8WithMark", Japanese + u"\nq0", TTextEncoding::Utf8,
                    "\xEF\xBB\xBF" + JapaneseUtf8 + "\r\nq0"},
        TEncodeCase{"Utf16LEWithMark", Japanese + u"\na", TTextEncoding::Utf16LE,
                    "\xFF\xFE" + JapaneseUtf16LE + "\r\0\n\0a\0"s},
        TEncodeCase{"Utf16BEWithMark", Japanese + u"\na", TTextEncoding::Utf16BE,
                    "\xFE\xFF" + JapaneseUtf16BE + "\0\r\0\n\0a"s},
        TEncodeCase{"EndingWithEmptyLine", u"a\nb\n", TTextEncoding::Ansi, "a\r\nb\r\n"},
        TEncodeCase{"NotEndingWithEmptyLine", u"a\nb", TTextEncoding::Ansi, "a\r\nb"},
        TEncodeCase{"EmptyLinesKept", u"\n\na\n\n", TTextEncoding::Ansi, "\r\n\r\na\r\n\r\n"},
        // Breaks in the text are read as the reader reads them.
        TEncodeCase{"StrayCarriageReturns", u"a\rb\r\nc", TTextEncoding::Ansi, "a\r\nb\r\nc"},
        TEncodeCase{"EmptyCp932", u"", TTextEncoding::Ansi, ""},
        TEncodeCase{"EmptyUtf8", u"", TTextEncoding::Utf8, "\xEF\xBB\xBF"},
        TEncodeCase{"Cp932CannotHoldAccent", u"caf\u00E9 \u00E9", TTextEncoding::Ansi, "caf? ?"},
        // One character outside the BMP is one "?", not two.
        TEncodeCase{"Cp932CannotHoldEmoji", u"a\U0001F600b", TTextEncoding::Ansi, "a?b"},
        TEncodeCase{"Utf8HoldsAccent", u"\u00E9", TTextEncoding::Utf8, "\xEF\xBB\xBF\xC3\xA9"}),
    ByName());

// What Save writes, Load gives back: the same lines in the same encoding.
// The encoding is wrapped to be printed by name: a printer for the bare
// enumeration would have to be seen by every file that prints one.
struct TRoundTripCase {
    // Left implicit on purpose of use: testing::Values below is given bare TTextEncoding values,
    // and each is converted to a case through this constructor.
    TRoundTripCase(TTextEncoding Encoding) : Encoding(Encoding) {}
    TTextEncoding Encoding;
};

// The result serves both as the printed value and as the last part of the test's name, so each
// name must be unique and made of letters, digits or underscores. A new encoding needs a case here
// as well as an entry in the list of values below.
const char* NameOf(TTextEncoding Encoding) {
    switch (Encoding) {
    case TTextEncoding::Ansi:
        return "Ansi";
    case TTextEncoding::Utf8:
        return "Utf8";
    case TTextEncoding::Utf16LE:
        return "Utf16LE";
    case TTextEncoding::Utf16BE:
        return "Utf16BE";
    }
    return "";
}

void PrintTo(const TRoundTripCase& Case, std::ostream* Out) {
    *Out << NameOf(Case.Encoding);
}

class ProgramRoundTripTest : public testing::TestWithParam<TRoundTripCase> {};

// The text has to be one that can survive: its breaks are plain LF, since a CR would come back as
// LF, and its characters exist in all four encodings, since an accented letter would come back
// from CP932 as "?". The blank line and the final break show that neither is dropped or added.
TEST_P(ProgramRoundTripTest, KeepsTheLinesAndTheEncoding) {
    const QString text = Q(u"* " + Japanese + u"\n\nq0 1 X q1 R\n");
    const TProgramText back = DecodeProgram(EncodeProgram(text, GetParam().Encoding));
    EXPECT_EQ(back.Text, text);
    EXPECT_EQ(back.Encoding, GetParam().Encoding);
}

INSTANTIATE_TEST_SUITE_P(Encodings, ProgramRoundTripTest,
                         testing::Values(TTextEncoding::Ansi, TTextEncoding::Utf8,
                                         TTextEncoding::Utf16LE, TTextEncoding::Utf16BE),
                         [](const auto& Info) { return std::string(NameOf(Info.param.Encoding)); });

// The length starts at 99, a value no mark can have, and is then reused, so each check proves that
// the call wrote it. A lone FE is only half a mark: the encoding falls back to Ansi and the 2 left
// by the call before must be replaced by 0.
TEST(DetectEncodingTest, GivesTheMarkLength) {
    std::size_t length = 99;
    EXPECT_EQ(DetectEncoding("\xEF\xBB\xBFx", length), TTextEncoding::Utf8);
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(DetectEncoding("\xFE\xFF", length), TTextEncoding::Utf16BE);
    EXPECT_EQ(length, 2u);
    EXPECT_EQ(DetectEncoding("\xFE", length), TTextEncoding::Ansi);
    EXPECT_EQ(length, 0u);
}

} // namespace
