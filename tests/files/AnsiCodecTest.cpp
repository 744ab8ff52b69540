/*
 * Checks the conversion of UTF-16 text to bytes and back, in UTF-8, CP932 and both UTF-16 byte
 * orders. UnicodeToAnsi and AnsiToUnicode work in UTF-8, while the other calls are told the
 * encoding. EncodeText and DecodeText put a replacement where something cannot be converted and
 * carry on; EncodeExactly and DecodeExactly give no value in that case. One table holds texts that
 * must survive both directions, another holds bytes that must be refused, and the plain tests
 * between them pin the replacements.
 */
#include "files/AnsiCodec.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

// The same text in three forms. The byte strings are written out in full, so an encoder and a
// decoder that share a mistake cannot pass by agreeing with each other.
struct RoundTrip {
    const char* Name;
    std::u16string Text;
    std::string Utf8;
    std::string Cp932;
};

void PrintTo(const RoundTrip& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class CodecRoundTrip : public testing::TestWithParam<RoundTrip> {};

// The program's own texts are UTF-8; CP932 is there for older files.
TEST_P(CodecRoundTrip, EncodesToTheExpectedBytesAndBack) {
    const RoundTrip& c = GetParam();
    EXPECT_EQ(UnicodeToAnsi(c.Text), c.Utf8);
    EXPECT_EQ(AnsiToUnicode(c.Utf8), c.Text);
    EXPECT_EQ(EncodeText(c.Text, TTextEncoding::Cp932), c.Cp932);
    EXPECT_EQ(DecodeText(c.Cp932, TTextEncoding::Cp932), c.Text);
    // The exact calls must accept what the lenient ones convert without loss. For the Empty row
    // that means a value holding empty text, which differs from no value.
    EXPECT_EQ(DecodeExactly(c.Utf8, TTextEncoding::Utf8), c.Text);
    EXPECT_EQ(DecodeExactly(c.Cp932, TTextEncoding::Cp932), c.Text);
}

// In CP932 a second byte can look like ASCII, such as 56 in the first name, so bytes have to be
// read in pairs. The half-width kana takes one byte there and three in UTF-8. Bytes 81 60 are the
// fullwidth tilde in Microsoft's table, where other tables have the wave dash.
INSTANTIATE_TEST_SUITE_P(
    Texts, CodecRoundTrip,
    testing::Values(
        RoundTrip{"NewProgramName", u"新規プログラム",
                  "\xE6\x96\xB0\xE8\xA6\x8F\xE3\x83\x97\xE3\x83\xAD\xE3\x82\xB0\xE3\x83\xA9\xE3"
                  "\x83\xA0",
                  "\x90\x56\x8B\x4B\x83\x76\x83\x8D\x83\x4F\x83\x89\x83\x80"},
        RoundTrip{"IdeographicSpace", u"\u3000", "\xE3\x80\x80", "\x81\x40"},
        RoundTrip{"FullwidthTilde", u"\uFF5E", "\xEF\xBD\x9E", "\x81\x60"},
        RoundTrip{"HalfWidthKana", u"\uFF71", "\xEF\xBD\xB1", "\xB1"},
        // Microsoft's table keeps 5C a backslash (the JIS table makes it a yen sign).
        RoundTrip{"Backslash", u"a\\b", "a\\b", "a\\b"},
        RoundTrip{"Ascii", u"q0 1 X q1 R", "q0 1 X q1 R", "q0 1 X q1 R"},
        RoundTrip{"Empty", u"", "", ""}),
    [](const auto& info) { return info.param.Name; });

// Every character is its own text: none merges into "?" with another.
TEST(AnsiCodec, UnicodeBeyondCp932KeepsEveryCharacter) {
    for (const std::u16string& text : {u"\u2294"s, u"\u2423"s, u"caf\u00E9"s, u"stra\u00DFe"s,
                                       u"\uD55C\uAE00"s, u"a\U0001F600b"s}) {
        const AnsiString ansi = UnicodeToAnsi(text);
        // None of the texts contains a question mark, so finding one would mean a character was
        // replaced.
        EXPECT_EQ(ansi.find('?'), std::string::npos);
        EXPECT_EQ(AnsiToUnicode(ansi), text);
    }
    EXPECT_EQ(UnicodeToAnsi(u"\u2294"), "\xE2\x8A\x94");
    EXPECT_EQ(UnicodeToAnsi(u"\U0001F600"), "\xF0\x9F\x98\x80");
    EXPECT_NE(UnicodeToAnsi(u"\u2294"), UnicodeToAnsi(u"\u2423"));
}

TEST(AnsiCodec, WhatAnEncodingCannotHoldIsReplaced) {
    // The two halves of the pair become one question mark, not two.
    EXPECT_EQ(EncodeText(u"a\U0001F600b", TTextEncoding::Cp932), "a?b"); // a surrogate pair
    EXPECT_EQ(EncodeText(u"caf\u00E9", TTextEncoding::Cp932), "caf?");   // é has no CP932 code
    const std::u16string lone = u"x"s + char16_t(0xD800) + u"y";
    EXPECT_EQ(EncodeText(lone, TTextEncoding::Cp932), "x?y");
    // UTF-8 and UTF-16 can hold U+FFFD, here EF BF BD and FD FF. CP932 cannot, so it falls back to
    // a question mark.
    EXPECT_EQ(UnicodeToAnsi(lone), "x\xEF\xBF\xBDy");
    EXPECT_EQ(EncodeText(lone, TTextEncoding::Utf16LE), "x\0\xFD\xFFy\0"s);
    // Exactly, or not at all.
    EXPECT_FALSE(EncodeExactly(u"caf\u00E9", TTextEncoding::Cp932));
    EXPECT_FALSE(EncodeExactly(lone, TTextEncoding::Utf8));
    EXPECT_EQ(EncodeExactly(u"\u65E5", TTextEncoding::Cp932), "\x93\xFA");
}

TEST(AnsiCodec, InvalidBytesBecomeReplacementAndDecodingGoesOn) {
    EXPECT_EQ(DecodeText("a\x80z", TTextEncoding::Cp932), u"a\uFFFDz"); // 80 is no CP932 character
    // 82 needs a second byte and the text ends, which gives one replacement.
    EXPECT_EQ(DecodeText("a\x82", TTextEncoding::Cp932), u"a\uFFFD");   // lead byte cut off
    EXPECT_EQ(DecodeText("\xFF\x41", TTextEncoding::Cp932), u"\uFFFDA");
    // C3 announces a second byte, but the bracket is not one. Only C3 is replaced and the bracket
    // is kept.
    EXPECT_EQ(AnsiToUnicode("a\xC3(b"), u"a\uFFFD(b");
    EXPECT_EQ(DecodeText("A\0B"s, TTextEncoding::Utf16LE), u"A\uFFFD"); // odd length
    // 00 DC is the low surrogate DC00 with no high one before it. The A after it is still read.
    EXPECT_EQ(DecodeText("\x00\xDC\x41\x00"s, TTextEncoding::Utf16LE), u"\uFFFDA");
}

TEST(AnsiCodec, OtherEncodings) {
    // The s suffix keeps the zero bytes, where a plain literal would end at the first one. No byte
    // order mark is written.
    EXPECT_EQ(EncodeText(u"A\u3042", TTextEncoding::Utf16LE), "A\0\x42\x30"s);
    EXPECT_EQ(EncodeText(u"A\u3042", TTextEncoding::Utf16BE), "\0A\x30\x42"s);
    // 1F600 less 10000 is F600. Its upper ten bits, 3D, give D83D and its lower ten, 200, give
    // DE00.
    EXPECT_EQ(EncodeText(u"\U0001F600", TTextEncoding::Utf16BE), "\xD8\x3D\xDE\x00"s);
    EXPECT_EQ(DecodeText("A\0\x42\x30"s, TTextEncoding::Utf16LE), u"A\u3042");
    EXPECT_EQ(DecodeText("\0A\x30\x42"s, TTextEncoding::Utf16BE), u"A\u3042");
}

// Only bytes that a save would write back the same are decoded exactly.
struct TInexactCase {
    const char* Name;
    std::string Bytes;
    TTextEncoding Encoding;
};

class InexactBytes : public testing::TestWithParam<TInexactCase> {};

TEST_P(InexactBytes, AreNotDecodedExactly) {
    EXPECT_FALSE(DecodeExactly(GetParam().Bytes, GetParam().Encoding));
}

// Some of these bytes do point to a character, but not in the form a save would write. C0 AF is a
// slash spread over two bytes, which would go back as 2F. ED A0 80 spells the surrogate D800, and
// F4 90 80 80 is 110000, one past the last code point.
INSTANTIATE_TEST_SUITE_P(
    Bytes, InexactBytes,
    testing::Values(TInexactCase{"Utf8StrayContinuation", "a\x80", TTextEncoding::Utf8},
                    TInexactCase{"Utf8CutOff", "\xE3\x81", TTextEncoding::Utf8},
                    TInexactCase{"Utf8Overlong", "\xC0\xAF", TTextEncoding::Utf8},
                    TInexactCase{"Utf8Surrogate", "\xED\xA0\x80", TTextEncoding::Utf8},
                    TInexactCase{"Utf8BeyondUnicode", "\xF4\x90\x80\x80", TTextEncoding::Utf8},
                    TInexactCase{"Cp932NoCharacter", "\x80", TTextEncoding::Cp932},
                    TInexactCase{"Cp932CutOff", "a\x82", TTextEncoding::Cp932},
                    // The NEC-selected IBM code of 纊, written back as FA 5C.
                    TInexactCase{"Cp932SecondCode", "\xED\x40", TTextEncoding::Cp932},
                    TInexactCase{"Utf16OddLength", "a\0b"s, TTextEncoding::Utf16LE},
                    TInexactCase{"Utf16LoneHighSurrogate", "\xD8\x3D\0a"s, TTextEncoding::Utf16BE},
                    TInexactCase{"Utf16LoneLowSurrogate", "\x00\xDC"s, TTextEncoding::Utf16LE}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
