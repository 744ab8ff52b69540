// The CP932 codec: decoding never fails, and a valid CP932 text encodes back
// to its own bytes, except for the codes CP932 has twice for one character,
// which come back as the other code of the same character. Any UTF-16 text
// encodes, and once encoded it stays as it is.
#include "FuzzCheck.h"
#include "machine/AnsiCodec.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

bool IsLeadByte(unsigned char B) {
    return (B >= 0x81 && B <= 0x9F) || (B >= 0xE0 && B <= 0xFC);
}

// The codes that stand for a character that CP932 also has elsewhere: the
// NEC-selected IBM extensions (rows ED and EE), and some of NEC row 13 and
// of the IBM extensions.
bool IsSecondCode(unsigned char Lead, unsigned char Trail) {
    switch (Lead) {
    case 0xED:
    case 0xEE:
        return true;
    case 0x87:
        return (Trail >= 0x90 && Trail <= 0x92) || Trail == 0x95 || Trail == 0x96 ||
               Trail == 0x97 || Trail == 0x9A || Trail == 0x9B || Trail == 0x9C;
    case 0xFA:
        return (Trail >= 0x4A && Trail <= 0x54) || (Trail >= 0x58 && Trail <= 0x5B);
    }
    return false;
}

bool IsValidUtf16(const std::u16string& Text) {
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char16_t c = Text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < Text.size() && Text[i + 1] >= 0xDC00 &&
            Text[i + 1] <= 0xDFFF)
            ++i;
        else if (c >= 0xD800 && c <= 0xDFFF)
            return false;
    }
    return true;
}

void DecodeThenEncode(std::string_view Bytes) {
    const std::u16string text = AnsiToUnicode(Bytes);
    FUZZ_CHECK(IsValidUtf16(text));
    if (text.find(u'\uFFFD') != std::u16string::npos)
        return; // not valid CP932
    const std::string encoded = UnicodeToAnsi(text);
    FUZZ_CHECK(AnsiToUnicode(encoded) == text);
    FUZZ_CHECK(encoded.size() == Bytes.size());
    for (std::size_t i = 0; i < Bytes.size(); ++i) {
        const auto lead = static_cast<unsigned char>(Bytes[i]);
        if (!IsLeadByte(lead)) {
            FUZZ_CHECK(encoded[i] == Bytes[i]);
            continue;
        }
        FUZZ_CHECK(i + 1 < Bytes.size());
        const auto trail = static_cast<unsigned char>(Bytes[i + 1]);
        if (!IsSecondCode(lead, trail))
            FUZZ_CHECK(encoded.compare(i, 2, Bytes.substr(i, 2)) == 0);
        ++i;
    }
}

void EncodeThenDecode(const std::u16string& Text) {
    const std::string encoded = UnicodeToAnsi(Text);
    const std::u16string decoded = AnsiToUnicode(encoded);
    FUZZ_CHECK(decoded.size() <= Text.size());
    FUZZ_CHECK(UnicodeToAnsi(decoded) == encoded);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    DecodeThenEncode(std::string_view(reinterpret_cast<const char*>(Data), Size));
    std::u16string text(Size / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(Data[2 * i] | Data[2 * i + 1] << 8);
    EncodeThenDecode(text);
    return 0;
}
