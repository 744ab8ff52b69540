#include "machine/AnsiCodec.h"

#include <gtest/gtest.h>

namespace {

struct RoundTrip {
    const char* Name;
    std::u16string Text;
    std::string Cp932;
};

void PrintTo(const RoundTrip& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class AnsiRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(AnsiRoundTrip, EncodesToTheExpectedBytesAndBack) {
    const RoundTrip& c = GetParam();
    EXPECT_EQ(UnicodeToAnsi(c.Text), c.Cp932);
    EXPECT_EQ(AnsiToUnicode(c.Cp932), c.Text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AnsiRoundTrip,
    testing::Values(
        RoundTrip{"NewProgramName", u"新規プログラム",
                  "\x90\x56\x8B\x4B\x83\x76\x83\x8D\x83\x4F\x83\x89\x83\x80"},
        RoundTrip{"SaveQuestion", u"プログラムが保存されていません。\n保存しますか？",
                  "\x83\x76\x83\x8D\x83\x4F\x83\x89\x83\x80\x82\xAA\x95\xDB\x91\xB6\x82\xB3\x82"
                  "\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1\x81\x42\n\x95\xDB\x91\xB6\x82\xB5"
                  "\x82\xDC\x82\xB7\x82\xA9\x81\x48"},
        RoundTrip{"IdeographicSpace", u"\u3000", "\x81\x40"},
        RoundTrip{"FullwidthTilde", u"\uFF5E", "\x81\x60"},
        // Microsoft's table keeps 5C a backslash (the JIS table makes it a yen sign).
        RoundTrip{"Backslash", u"a\\b", "a\\b"}, RoundTrip{"Ascii", u"q0 1 X q1 R", "q0 1 X q1 R"},
        RoundTrip{"Empty", u"", ""}),
    [](const auto& info) { return info.param.Name; });

TEST(AnsiCodec, CharacterOutsideCp932BecomesOneQuestionMark) {
    EXPECT_EQ(UnicodeToAnsi(u"a\U0001F600b"), "a?b"); // emoji: a surrogate pair
    EXPECT_EQ(UnicodeToAnsi(u"caf\u00E9"), "caf?");   // é has no CP932 code
    EXPECT_EQ(UnicodeToAnsi(std::u16string(u"x") + char16_t(0xD800) + u"y"),
              "x?y"); // lone surrogate
}

TEST(AnsiCodec, InvalidBytesBecomeReplacementAndDecodingGoesOn) {
    EXPECT_EQ(AnsiToUnicode("a\x80z"), u"a\uFFFDz"); // 80 is no CP932 character
    EXPECT_EQ(AnsiToUnicode("a\x82"), u"a\uFFFD");   // lead byte cut off at the end
    EXPECT_EQ(AnsiToUnicode("\xFF\x41"), u"\uFFFDA");
}

TEST(AnsiCodec, OtherEncodings) {
    EXPECT_EQ(EncodeText(u"状態", TTextEncoding::Utf8), "\xE7\x8A\xB6\xE6\x85\x8B");
    EXPECT_EQ(EncodeText(u"A\u3042", TTextEncoding::Utf16LE), std::string("A\0\x42\x30", 4));
    EXPECT_EQ(EncodeText(u"A\u3042", TTextEncoding::Utf16BE), std::string("\0A\x30\x42", 4));
    EXPECT_EQ(DecodeText(std::string("A\0\x42\x30", 4), TTextEncoding::Utf16LE), u"A\u3042");
    EXPECT_EQ(DecodeText(std::string("\0A\x30\x42", 4), TTextEncoding::Utf16BE), u"A\u3042");
    EXPECT_EQ(DecodeText("\xE7\x8A\xB6", TTextEncoding::Utf8), u"状");
}

TEST(AnsiCodec, MalformedUnicodeInputNeverFails) {
    // An odd byte at the end of UTF-16 and a broken UTF-8 sequence.
    EXPECT_EQ(DecodeText(std::string("A\0B", 3), TTextEncoding::Utf16LE), u"A\uFFFD");
    EXPECT_EQ(DecodeText("a\xC3(b", TTextEncoding::Utf8), u"a\uFFFD(b");
    // A lone low surrogate in UTF-16 data.
    EXPECT_EQ(DecodeText(std::string("\x00\xDC\x41\x00", 4), TTextEncoding::Utf16LE), u"\uFFFDA");
}

} // namespace
