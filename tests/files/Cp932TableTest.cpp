// The codec's own CP932 table against the systems' converters: on Linux it
// must agree with glibc's iconv, from which it was made, on every one- and
// two-byte sequence and every character; on Windows it is compared with the
// system's code page 932 and may differ only where the two tables are known
// to differ.
#include "files/Cp932Codec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <iconv.h>
#endif

namespace {

struct TDecoded {
    std::u16string Text;
    bool Whole = true;
    std::size_t FirstBad = std::string::npos;
};

TDecoded DecodeWithTable(std::string_view Bytes) {
    TDecoded d;
    d.Text = Cp932ToUnicode(Bytes, d.Whole, &d.FirstBad);
    return d;
}

std::string Hex(std::string_view Bytes) {
    std::string out;
    char buf[4];
    for (unsigned char b : Bytes) {
        std::snprintf(buf, sizeof buf, "%02X ", b);
        out += buf;
    }
    return out;
}

// Every one-byte sequence, every two-byte one, and three-byte ones that put
// a lead byte before each kind of second byte.
std::vector<std::string> Sequences() {
    std::vector<std::string> all;
    for (int a = 0; a < 256; ++a) {
        all.push_back(std::string(1, static_cast<char>(a)));
        for (int b = 0; b < 256; ++b)
            all.push_back(std::string{static_cast<char>(a), static_cast<char>(b)});
    }
    for (int lead : {0x81, 0x87, 0x9F, 0xE0, 0xED, 0xFA, 0xFC})
        for (int b : {0x00, 0x0A, 0x3F, 0x40, 0x7F, 0x80, 0xA0, 0xFC, 0xFD, 0xFF})
            for (int c : {0x41, 0x81, 0x40})
                all.push_back(std::string{static_cast<char>(lead), static_cast<char>(b),
                                          static_cast<char>(c)});
    return all;
}

#ifndef _WIN32

// The converter as the codec used it before it had a table of its own: an
// undecodable byte is one U+FFFD and decoding goes on after it, a lead byte
// cut off at the end is one U+FFFD, a character without a code is one "?".
class TIconv {
public:
    TIconv(const char* To, const char* From) : FHandle(iconv_open(To, From)) {}
    ~TIconv() { iconv_close(FHandle); }
    bool Ok() const { return FHandle != reinterpret_cast<iconv_t>(-1); }
    int Run(const char*& In, size_t& InLeft, std::string& Out) {
        char buffer[4096];
        while (InLeft > 0) {
            char* outPtr = buffer;
            size_t outLeft = sizeof buffer;
            char* inPtr = const_cast<char*>(In);
            size_t rc = iconv(FHandle, &inPtr, &InLeft, &outPtr, &outLeft);
            int err = rc == static_cast<size_t>(-1) ? errno : 0;
            In = inPtr;
            Out.append(buffer, outPtr);
            if (err == E2BIG)
                continue;
            if (err != 0)
                return err;
        }
        return 0;
    }
    void Reset() { iconv(FHandle, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t FHandle;
};

TDecoded DecodeWithIconv(std::string_view Bytes) {
    TIconv conv("UTF-16LE", "CP932");
    std::string out;
    TDecoded d;
    const char* in = Bytes.data();
    size_t left = Bytes.size();
    while (left > 0) {
        int err = conv.Run(in, left, out);
        if (err == 0)
            break;
        if (d.Whole)
            d.FirstBad = static_cast<std::size_t>(in - Bytes.data());
        d.Whole = false;
        out.append("\xFD\xFF", 2);
        if (err == EINVAL)
            break;
        ++in;
        --left;
        conv.Reset();
    }
    for (size_t i = 0; i + 1 < out.size(); i += 2)
        d.Text += static_cast<char16_t>(static_cast<unsigned char>(out[i]) |
                                        static_cast<unsigned char>(out[i + 1]) << 8);
    return d;
}

// The code iconv gives one character; nothing when it has none.
std::optional<std::string> EncodeWithIconv(char16_t C) {
    TIconv conv("CP932", "UTF-16LE");
    const char unit[2] = {static_cast<char>(C & 0xFF), static_cast<char>(C >> 8)};
    const char* in = unit;
    size_t left = 2;
    std::string out;
    if (conv.Run(in, left, out) != 0)
        return std::nullopt;
    return out;
}

TEST(Cp932Table, DecodesAsGlibcDoes) {
    ASSERT_TRUE(TIconv("UTF-16LE", "CP932").Ok()) << "glibc's CP932 converter is missing";
    for (const std::string& bytes : Sequences()) {
        const TDecoded table = DecodeWithTable(bytes);
        const TDecoded iconv = DecodeWithIconv(bytes);
        ASSERT_EQ(table.Text, iconv.Text) << Hex(bytes);
        ASSERT_EQ(table.Whole, iconv.Whole) << Hex(bytes);
        ASSERT_EQ(table.FirstBad, iconv.FirstBad) << Hex(bytes);
    }
}

TEST(Cp932Table, EncodesEveryCharacterAsGlibcDoes) {
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const char16_t unit = static_cast<char16_t>(c);
        bool whole = true;
        const std::string table = UnicodeToCp932(std::u16string_view(&unit, 1), whole);
        const std::optional<std::string> iconv = EncodeWithIconv(unit);
        if (iconv) {
            ASSERT_TRUE(whole) << std::hex << static_cast<unsigned>(c);
            ASSERT_EQ(table, *iconv) << std::hex << static_cast<unsigned>(c);
        } else {
            ASSERT_FALSE(whole) << std::hex << static_cast<unsigned>(c);
            ASSERT_EQ(table, "?") << std::hex << static_cast<unsigned>(c);
        }
    }
}

#else

// Windows' own code page 932, refusing what is no character.
std::optional<std::u16string> DecodeWithWindows(std::string_view Bytes) {
    const int n = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, Bytes.data(),
                                      static_cast<int>(Bytes.size()), nullptr, 0);
    if (n <= 0)
        return std::nullopt;
    std::u16string text(static_cast<std::size_t>(n), u'\0');
    MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, Bytes.data(), static_cast<int>(Bytes.size()),
                        reinterpret_cast<wchar_t*>(text.data()), n);
    return text;
}

// Where the system's table may differ from the program's (glibc's): byte
// 0x80, which Windows takes for U+0080 and glibc refuses.
bool KnownDecodingDifference(std::string_view Bytes) {
    return Bytes.find('\x80') != std::string_view::npos;
}

TEST(Cp932Table, DecodesAsWindowsDoesButForTheKnownDifferences) {
    int differences = 0;
    for (const std::string& bytes : Sequences()) {
        if (bytes.size() != 2 && bytes.size() != 1)
            continue;
        const TDecoded table = DecodeWithTable(bytes);
        const std::optional<std::u16string> windows = DecodeWithWindows(bytes);
        const bool same = windows ? table.Whole && table.Text == *windows : !table.Whole;
        if (!same) {
            ++differences;
            EXPECT_TRUE(KnownDecodingDifference(bytes)) << Hex(bytes);
        }
    }
    RecordProperty("differences", differences);
}

#endif

} // namespace
