// The program file format byte for byte: marks, line breaks, encodings, and
// the files that Load refuses because a save could not give them back.
#include "files/ProgramFile.h"
#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace std::string_literals;

// Not QString::fromStdU16String, which drops a first U+FEFF.
QString Q(const std::u16string& Text) {
    return QString(reinterpret_cast<const QChar*>(Text.data()),
                   static_cast<qsizetype>(Text.size()));
}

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

// A format as the failure messages show it.
std::string Describe(const TFileFormat& Format) {
    static const char* const encodings[] = {"CP932", "UTF-8", "UTF-16LE", "UTF-16BE"};
    static const char* const breaks[] = {"CRLF", "LF", "CR"};
    return std::string(encodings[static_cast<int>(Format.Encoding)]) +
           (Format.Mark ? " with mark, " : ", ") + breaks[static_cast<int>(Format.LineBreak)];
}

constexpr TFileFormat Utf8Marked{TTextEncoding::Utf8, true, TLineBreak::CrLf};
constexpr TFileFormat Utf8Lf{TTextEncoding::Utf8, false, TLineBreak::Lf};
constexpr TFileFormat Cp932Lf{TTextEncoding::Cp932, false, TLineBreak::Lf};
constexpr TFileFormat Cp932Cr{TTextEncoding::Cp932, false, TLineBreak::Cr};
constexpr TFileFormat Utf16LE{TTextEncoding::Utf16LE, true, TLineBreak::CrLf};
constexpr TFileFormat Utf16BE{TTextEncoding::Utf16BE, true, TLineBreak::CrLf};

// "プログラム" (program) in CP932, UTF-8, UTF-16 LE and UTF-16 BE.
const std::u16string Japanese = u"\u30D7\u30ED\u30B0\u30E9\u30E0";
const std::string JapaneseCp932 = "\x83\x76\x83\x8D\x83\x4F\x83\x89\x83\x80";
const std::string JapaneseUtf8 = "\xE3\x83\x97\xE3\x83\xAD\xE3\x82\xB0\xE3\x83\xA9\xE3\x83\xA0";
const std::string JapaneseUtf16LE = "\xD7\x30\xED\x30\xB0\x30\xE9\x30\xE0\x30";
const std::string JapaneseUtf16BE = "\x30\xD7\x30\xED\x30\xB0\x30\xE9\x30\xE0";

struct TLoadCase {
    const char* Name;
    std::string Bytes;
    std::u16string Text;
    TFileFormat Format;
};

void PrintTo(const TLoadCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class LoadedProgramTest : public testing::TestWithParam<TLoadCase> {};

// A save without changes writes the very bytes that were loaded.
TEST_P(LoadedProgramTest, GivesTheTextAndFormatAndSavesBackTheSameBytes) {
    const TLoadCase& c = GetParam();
    QString refusal;
    const std::optional<TProgramText> loaded = DecodeProgram(c.Bytes, refusal);
    ASSERT_TRUE(loaded) << refusal.toStdString();
    EXPECT_EQ(loaded->Text.toStdU16String(), c.Text) << Hex(c.Bytes);
    EXPECT_EQ(Describe(loaded->Format), Describe(c.Format));
    TFileFormat format = loaded->Format;
    EXPECT_EQ(Hex(SavedBytes(loaded->Text, format)), Hex(c.Bytes));
    EXPECT_EQ(Describe(format), Describe(c.Format));
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadedProgramTest,
    testing::Values(
        TLoadCase{"Cp932", "q0 1 X q1 R\r\n* " + JapaneseCp932, u"q0 1 X q1 R\n* " + Japanese,
                  NewProgramFormat},
        TLoadCase{"Cp932WithLf", "* " + JapaneseCp932 + "\nq0\n", u"* " + Japanese + u"\nq0\n",
                  Cp932Lf},
        // Half-width katakana: single CP932 bytes that are no UTF-8.
        TLoadCase{"Cp932HalfWidthKana", "\xB1\xB2", u"\uFF71\uFF72", NewProgramFormat},
        TLoadCase{"Utf8WithMark", "\xEF\xBB\xBF" + JapaneseUtf8 + "\r\nq0", Japanese + u"\nq0",
                  Utf8Marked},
        // As every Linux editor writes it.
        TLoadCase{"Utf8WithoutMark",
                  "* \xE5\x8A\xA0\xE7\xAE\x97\n\xE7\x8A\xB6\xE6\x85\x8B\xEF\xBC\x91 1 1 "
                  "\xE7\x8A\xB6\xE6\x85\x8B\xEF\xBC\x92 R\n",
                  u"* 加算\n状態１ 1 1 状態２ R\n", Utf8Lf},
        TLoadCase{"Utf8WithoutMarkAccent",
                  "caf\xC3\xA9",
                  u"caf\u00E9",
                  {TTextEncoding::Utf8, false, TLineBreak::CrLf}},
        TLoadCase{"Utf16LEWithMark", "\xFF\xFE" + JapaneseUtf16LE + "\r\0\n\0"s, Japanese + u"\n",
                  Utf16LE},
        TLoadCase{"Utf16BEWithMark",
                  "\xFE\xFF" + JapaneseUtf16BE + "\0\n"s,
                  Japanese + u"\n",
                  {TTextEncoding::Utf16BE, true, TLineBreak::Lf}},
        TLoadCase{"Utf16LEWithSurrogatePair", "\xFF\xFE\x3D\xD8\x00\xDE"s, u"\U0001F600", Utf16LE},
        // ASCII alone is taken as a new program is.
        TLoadCase{"AsciiWithLf", "a\nb\nc", u"a\nb\nc", Cp932Lf},
        TLoadCase{"AsciiWithCr", "a\rb\rc\r", u"a\nb\nc\n", Cp932Cr},
        TLoadCase{"EndingWithEmptyLine", "a\r\n\r\n", u"a\n\n", NewProgramFormat},
        TLoadCase{"Empty", "", u"", NewProgramFormat},
        TLoadCase{"BinaryWithNul", "\x00\x01\x7F\r"s, u"\u0000\u0001\u007F\n"s, Cp932Cr},
        // A NUL in a field belongs to it; a few do not make UTF-16.
        TLoadCase{"NulsInFields", "q\0 1 1 q\0 R\r\n"s, u"q\u0000 1 1 q\u0000 R\n"s,
                  NewProgramFormat},
        // As many lines as the box holds, the last of them as long as a
        // line may be, and an empty last line that is no line of the box.
        TLoadCase{"LargestText",
                  std::string(MaxProgramLines - 1, '\n') + std::string(MaxProgramLineLength, 'x') +
                      "\n",
                  std::u16string(MaxProgramLines - 1, u'\n') +
                      std::u16string(MaxProgramLineLength, u'x') + u"\n",
                  Cp932Lf},
        TLoadCase{"OnlyAMark", "\xEF\xBB\xBF", u"", Utf8Marked},
        // A mark is taken once; a second one belongs to the text.
        TLoadCase{"TwoMarks", "\xEF\xBB\xBF\xEF\xBB\xBF", u"\uFEFF", Utf8Marked},
        // EF BB BF is tested before FF FE; FF FE before FE FF.
        TLoadCase{"Utf16LEMarkThenBEMark", "\xFF\xFE\xFE\xFF", u"\uFFFE", Utf16LE},
        // A text beginning with what looks like a mark is kept as it is, not
        // byte-swapped.
        TLoadCase{"Utf16LEMarkThenSwappedMark", "\xFF\xFE\xFE\xFF"s + "a\0"s, u"\uFFFEa", Utf16LE}),
    ByName());

struct TRefusalCase {
    const char* Name;
    std::string Bytes;
    const char* Reason; // a part of the refusal
};

void PrintTo(const TRefusalCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class RefusedProgramTest : public testing::TestWithParam<TRefusalCase> {};

TEST_P(RefusedProgramTest, IsRefusedWithItsReason) {
    const TRefusalCase& c = GetParam();
    QString refusal;
    EXPECT_FALSE(DecodeProgram(c.Bytes, refusal)) << Hex(c.Bytes);
    EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.Reason))) << refusal.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedProgramTest,
    testing::Values(
        TRefusalCase{"InvalidUtf8AfterMark", "\xEF\xBB\xBF"s + "a\xFF\xC3z",
                     "byte-order mark of UTF-8, but line 1 is not UTF-8: the bytes FF are"},
        TRefusalCase{"OverlongUtf8AfterMark", "\xEF\xBB\xBFq\r\nq\n\xC0\xAF"s,
                     "but line 3 is not UTF-8: the bytes C0 are"},
        TRefusalCase{"OddUtf16Length", "\xFF\xFE"s + "a\0\n\0b"s,
                     "mark of UTF-16 LE, but line 2 is not UTF-16 LE: the bytes 62 are"},
        TRefusalCase{"LoneSurrogateUtf16BE", "\xFE\xFF\xDC\x00\x00x"s,
                     "mark of UTF-16 BE, but line 1 is not UTF-16 BE: the bytes DC 00 are"},
        TRefusalCase{"LoneSurrogateUtf16LE", "\xFF\xFE\r\0\r\0\x00\xD8"s, "but line 3 is not"},
        TRefusalCase{"NeitherUtf8NorCp932", "a\x80z", "line 1 is neither UTF-8 nor CP932 (the bytes 80 7A"},
        TRefusalCase{"NeitherOnTheThirdLine", "q0 1 X q1 R\r\n\r\nq0 \x82\xFF", "line 3 is neither UTF-8 nor CP932 (the bytes 82 FF"},
        TRefusalCase{"PartialUtf8Mark", "\xEF\xBB", "neither UTF-8 nor CP932"},
        TRefusalCase{"Cp932LeadByteCutOff", "a\r\x82", "line 2 is neither UTF-8 nor CP932 (the bytes 82 are"},
        TRefusalCase{"Utf16LEWithoutMark", "q\0 \0R\0\r\0\n\0q\0"s,
                     "It looks like UTF-16 LE text without a byte-order mark"},
        TRefusalCase{"Utf16BEWithoutMark", "\0q\0 \0R\0\n\0q"s,
                     "It looks like UTF-16 BE text without a byte-order mark"},
        TRefusalCase{"LineSeparator", "\xEF\xBB\xBF*\r\n* ls\xE2\x80\xA8here", "Line 2 holds the character U+2028"},
        TRefusalCase{"ParagraphSeparator",
                     "\xFF\xFE"
                     "a\0\x29\x20"s,
                     "Line 1 holds the character U+2029"},
        TRefusalCase{"FrameBound", "\xEF\xB7\x90", "U+FDD0"},
        TRefusalCase{"LongLine", "a\n" + std::string(MaxProgramLineLength + 1, 'x'),
                     "Line 2 has 8193 characters, more than the 8192"},
        TRefusalCase{"ManyLines", std::string(MaxProgramLines, '\n') + "q",
                     "past line 20000"}),
    ByName());

// Files that Windows and every editor open, read with what Load changed:
// line breaks unified to the kind most lines use, the second codes of the
// characters that CP932 has twice read as their characters. A save then
// writes them as Windows writes them.
struct TChangedLoadCase {
    const char* Name;
    std::string Bytes;
    std::u16string Text;
    TFileFormat Format;
    const char* Changes; // as the status bar says them
    std::string Saved;
};

void PrintTo(const TChangedLoadCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class ChangedLoadTest : public testing::TestWithParam<TChangedLoadCase> {};

TEST_P(ChangedLoadTest, LoadsSayingWhatChangedAndSavesAsWindowsWrites) {
    const TChangedLoadCase& c = GetParam();
    QString refusal;
    const std::optional<TProgramText> loaded = DecodeProgram(c.Bytes, refusal);
    ASSERT_TRUE(loaded) << refusal.toStdString();
    EXPECT_EQ(loaded->Text.toStdU16String(), c.Text);
    EXPECT_EQ(Describe(loaded->Format), Describe(c.Format));
    EXPECT_TRUE(loaded->Changes.Any());
    EXPECT_EQ(DescribeChanges(loaded->Changes, loaded->Format).toStdString(), c.Changes);
    TFileFormat format = loaded->Format;
    const std::string saved = SavedBytes(loaded->Text, format);
    EXPECT_EQ(Hex(saved), Hex(c.Saved));
    EXPECT_EQ(Describe(format), Describe(c.Format));
    // What was saved loads unchanged.
    const std::optional<TProgramText> again = DecodeProgram(saved, refusal);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->Changes.Any());
}

const char* const Unified = "line breaks unified to CR LF";
const char* const SecondCodes =
    "CP932 second codes read as their characters, to be saved as Windows writes them";

INSTANTIATE_TEST_SUITE_P(
    Files, ChangedLoadTest,
    testing::Values(
        // A Windows file with lines appended by echo >>.
        TChangedLoadCase{"CrLfWithAppendedLf", "a\r\nb\r\nc\r\nd\ne\n", u"a\nb\nc\nd\ne\n",
                         NewProgramFormat, Unified, "a\r\nb\r\nc\r\nd\r\ne\r\n"},
        TChangedLoadCase{"LfWithOneCrLf", "a\nb\nc\r\n", u"a\nb\nc\n", Cp932Lf,
                         "line breaks unified to LF", "a\nb\nc\n"},
        TChangedLoadCase{"CrMostly", "a\rb\rc\n", u"a\nb\nc\n", Cp932Cr,
                         "line breaks unified to CR", "a\rb\rc\r"},
        // A double conversion: each CR alone is a line break of its own, as
        // the reader has always counted it; a tie goes to CR LF.
        TChangedLoadCase{"CrThenCrLf", "a\r\r\nb", u"a\n\nb", NewProgramFormat, Unified,
                         "a\r\n\r\nb"},
        TChangedLoadCase{"Utf8WithMarkMixed", "\xEF\xBB\xBF\xC3\xA9\r\n\xC3\xA9\n\xC3\xA9\r\n",
                         u"\u00E9\n\u00E9\n\u00E9\n", Utf8Marked, Unified,
                         "\xEF\xBB\xBF\xC3\xA9\r\n\xC3\xA9\r\n\xC3\xA9\r\n"},
        // NEC-selected IBM extensions, as Python's cp932 codec writes them.
        TChangedLoadCase{"NecSelectedIbm", "* \xEE\xE0 \xED\x95", u"* \u9AD9 \uFA11",
                         NewProgramFormat, SecondCodes, "* \xFB\xFC \xFA\xB1"},
        // IBM extensions and NEC row 13 of the characters JIS X 0208 has.
        TChangedLoadCase{"IbmAndNecRow13", "\xFA\x4A \x87\x9A \xFA\x54", u"\u2160 \u2235 \uFFE2",
                         NewProgramFormat, SecondCodes, "\x87\x54 \x81\xE6 \x81\xCA"},
        TChangedLoadCase{"Both", "\xEE\xE0\r\n\xEE\xE0\r\n\xEE\xE0\n", u"\u9AD9\n\u9AD9\n\u9AD9\n",
                         NewProgramFormat,
                         "line breaks unified to CR LF; CP932 second codes read as their "
                         "characters, to be saved as Windows writes them",
                         "\xFB\xFC\r\n\xFB\xFC\r\n\xFB\xFC\r\n"}),
    ByName());

struct TEncodeCase {
    const char* Name;
    std::u16string Text;
    TFileFormat Format;
    std::string Bytes;
};

void PrintTo(const TEncodeCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class EncodeProgramTest : public testing::TestWithParam<TEncodeCase> {};

TEST_P(EncodeProgramTest, GivesTheFileBytes) {
    const TEncodeCase& c = GetParam();
    EXPECT_EQ(Hex(EncodeProgram(Q(c.Text), c.Format)), Hex(c.Bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EncodeProgramTest,
    testing::Values(
        TEncodeCase{"Cp932NoMark", u"* " + Japanese + u"\nq0 1 X q1 R", NewProgramFormat,
                    "* " + JapaneseCp932 + "\r\nq0 1 X q1 R"},
        TEncodeCase{"Utf8WithMark", Japanese + u"\nq0", Utf8Marked,
                    "\xEF\xBB\xBF" + JapaneseUtf8 + "\r\nq0"},
        TEncodeCase{"Utf8WithoutMarkLf", Japanese + u"\nq0\n", Utf8Lf, JapaneseUtf8 + "\nq0\n"},
        TEncodeCase{"Utf16LEWithMark", Japanese + u"\na", Utf16LE,
                    "\xFF\xFE" + JapaneseUtf16LE + "\r\0\n\0a\0"s},
        TEncodeCase{"Utf16BEWithMark", Japanese + u"\na", Utf16BE,
                    "\xFE\xFF" + JapaneseUtf16BE + "\0\r\0\n\0a"s},
        TEncodeCase{"EndingWithEmptyLine", u"a\nb\n", NewProgramFormat, "a\r\nb\r\n"},
        TEncodeCase{"NotEndingWithEmptyLine", u"a\nb", NewProgramFormat, "a\r\nb"},
        TEncodeCase{"EmptyLinesKeptWithCr", u"\n\na\n\n", Cp932Cr, "\r\ra\r\r"},
        // Breaks in the text are read as the reader reads them.
        TEncodeCase{"StrayCarriageReturns", u"a\rb\r\nc", Cp932Lf, "a\nb\nc"},
        TEncodeCase{"EmptyCp932", u"", NewProgramFormat, ""},
        TEncodeCase{"EmptyUtf8", u"", Utf8Marked, "\xEF\xBB\xBF"},
        // Exactly the format asked for: what CP932 cannot hold is replaced.
        TEncodeCase{"Cp932CannotHoldAccent", u"caf\u00E9 \u00E9", NewProgramFormat, "caf? ?"},
        // One character outside the BMP is one "?", not two.
        TEncodeCase{"Cp932CannotHoldEmoji", u"a\U0001F600b", NewProgramFormat, "a?b"}),
    ByName());

struct TSaveCase {
    const char* Name;
    std::u16string Text;
    TFileFormat BoxFormat;
    TFileFormat Written;
};

void PrintTo(const TSaveCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class SavedProgramTest : public testing::TestWithParam<TSaveCase> {};

// A save keeps the box's format while Load would read its bytes back as the
// same text, and otherwise writes UTF-8 with its mark; either way the text
// comes back whole.
TEST_P(SavedProgramTest, KeepsTheFormatOnlyWhileTheTextComesBackWhole) {
    const TSaveCase& c = GetParam();
    TFileFormat format = c.BoxFormat;
    const std::string bytes = SavedBytes(Q(c.Text), format);
    EXPECT_EQ(Describe(format), Describe(c.Written));
    EXPECT_EQ(Hex(bytes), Hex(EncodeProgram(Q(c.Text), c.Written)));
    QString refusal;
    const std::optional<TProgramText> reloaded = DecodeProgram(bytes, refusal);
    ASSERT_TRUE(reloaded) << refusal.toStdString();
    EXPECT_EQ(reloaded->Text, Q(c.Text));
    EXPECT_EQ(SavedSize(Q(c.Text), c.BoxFormat), static_cast<std::int64_t>(bytes.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SavedProgramTest,
    testing::Values(
        TSaveCase{"Cp932HoldsJapanese", u"* " + Japanese + u"\nq0", NewProgramFormat,
                  NewProgramFormat},
        TSaveCase{"Cp932GainsAccent", u"* " + Japanese + u"\nq0 \u00E9 x q1 R", NewProgramFormat,
                  Utf8Marked},
        TSaveCase{"Cp932GainsBlankSymbolsKeepingLf",
                  u"q0 \u2294 \u2423 q0 R\n",
                  Cp932Lf,
                  {TTextEncoding::Utf8, true, TLineBreak::Lf}},
        TSaveCase{"Cp932GainsHangulAndEmoji", u"\uD55C\U0001F600", NewProgramFormat, Utf8Marked},
        // CP932 bytes that are UTF-8 too ("縺ゅ≠" is the bytes of "あい")
        // would be read back as the other text.
        TSaveCase{"Cp932BytesThatReadAsUtf8", u"\u7E3A\u3085\u2260", NewProgramFormat, Utf8Marked},
        TSaveCase{"Utf8WithoutMarkStaysSo", u"caf\u00E9\n", Utf8Lf, Utf8Lf},
        TSaveCase{"Utf8WithoutMarkOfAsciiAlone", u"q0 1 X q1 R", Utf8Lf, Utf8Lf},
        // A first U+FEFF without a mark in front would be read as the mark.
        TSaveCase{"Utf8WithoutMarkBeginningWithFeff",
                  u"\uFEFFa",
                  Utf8Lf,
                  {TTextEncoding::Utf8, true, TLineBreak::Lf}},
        TSaveCase{"Utf8WithMarkStaysSoForAscii", u"a", Utf8Marked, Utf8Marked},
        TSaveCase{"Utf16HoldsEverything", u"\u00E9\U0001F600", Utf16BE, Utf16BE}),
    ByName());

TEST(DetectEncodingTest, GivesTheMarkLength) {
    std::size_t length = 99;
    EXPECT_EQ(DetectEncoding("\xEF\xBB\xBFx", length), TTextEncoding::Utf8);
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(DetectEncoding("\xFE\xFF", length), TTextEncoding::Utf16BE);
    EXPECT_EQ(length, 2u);
    EXPECT_EQ(DetectEncoding("\xFE", length), TTextEncoding::Cp932);
    EXPECT_EQ(length, 0u);
}

} // namespace
