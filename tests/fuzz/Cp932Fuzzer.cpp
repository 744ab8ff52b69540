// The codec. CP932: decoding never fails, and a valid CP932 text encodes back
// to its own bytes, except for the codes CP932 has twice for one character,
// which come back as the other code of the same character; an exact decoding
// takes only bytes that come back. UTF-8: an exact decoding encodes back to
// the same bytes. Any UTF-16 text encodes, and once encoded it stays as it is.
#include "FuzzCheck.h"
#include "files/AnsiCodec.h"

#include <cstddef>
#include <cstdint>
#include <optional>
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

std::u16string FromCp932(std::string_view Bytes) {
    return DecodeText(Bytes, TTextEncoding::Cp932);
}
std::string ToCp932(std::u16string_view Text) {
    return EncodeText(Text, TTextEncoding::Cp932);
}

void DecodeUtf8(std::string_view Bytes) {
    FUZZ_CHECK(IsValidUtf16(AnsiToUnicode(Bytes)));
    if (const std::optional<std::u16string> exact = DecodeExactly(Bytes, TTextEncoding::Utf8))
        FUZZ_CHECK(UnicodeToAnsi(*exact) == Bytes && *exact == AnsiToUnicode(Bytes));
}

void DecodeThenEncode(std::string_view Bytes) {
    DecodeUtf8(Bytes);
    const std::u16string text = FromCp932(Bytes);
    FUZZ_CHECK(IsValidUtf16(text));
    if (const std::optional<std::u16string> exact = DecodeExactly(Bytes, TTextEncoding::Cp932))
        FUZZ_CHECK(*exact == text && ToCp932(*exact) == Bytes);
    if (text.find(u'\uFFFD') != std::u16string::npos)
        return; // not valid CP932
    const std::string encoded = ToCp932(text);
    FUZZ_CHECK(FromCp932(encoded) == text);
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
    const std::string encoded = ToCp932(Text);
    const std::u16string decoded = FromCp932(encoded);
    FUZZ_CHECK(decoded.size() <= Text.size());
    FUZZ_CHECK(ToCp932(decoded) == encoded);

    const std::string utf8 = UnicodeToAnsi(Text);
    const std::optional<std::u16string> reread = DecodeExactly(utf8, TTextEncoding::Utf8);
    FUZZ_CHECK(reread.has_value() && reread->size() == Text.size());
    FUZZ_CHECK(!IsValidUtf16(Text) || *reread == Text);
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
