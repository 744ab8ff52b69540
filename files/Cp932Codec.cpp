#include "files/Cp932Codec.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace {

class TIconv {
public:
    TIconv(const char* To, const char* From) : FHandle(iconv_open(To, From)) {
        if (FHandle == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert from ") + From + " to " +
                                     To);
    }
    ~TIconv() { iconv_close(FHandle); }
    TIconv(const TIconv&) = delete;
    TIconv& operator=(const TIconv&) = delete;

    // Converts as much as it can; returns errno of the stop (0 when all input was taken).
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

// "CP932" is Microsoft's table: 5C stays a backslash and 81 60 is U+FF5E.
// ("SHIFT_JIS" would be the JIS table, which differs on exactly those.)
constexpr const char* Cp932Name = "CP932";

std::u16string FromUtf16LEBytes(const std::string& Bytes) {
    std::u16string text(Bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(static_cast<unsigned char>(Bytes[2 * i]) |
                                        static_cast<unsigned char>(Bytes[2 * i + 1]) << 8);
    return text;
}

std::string ToUtf16LEBytes(std::u16string_view Text) {
    std::string bytes(Text.size() * 2, '\0');
    for (size_t i = 0; i < Text.size(); ++i) {
        bytes[2 * i] = static_cast<char>(Text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(Text[i] >> 8);
    }
    return bytes;
}

bool IsHighSurrogate(char16_t C) {
    return C >= 0xD800 && C <= 0xDBFF;
}
bool IsLowSurrogate(char16_t C) {
    return C >= 0xDC00 && C <= 0xDFFF;
}

} // namespace

std::u16string Cp932ToUnicode(std::string_view Bytes, bool& Whole, std::size_t* FirstBad) {
    TIconv conv("UTF-16LE", Cp932Name);
    std::string out;
    out.reserve(Bytes.size() * 2);
    const char* in = Bytes.data();
    size_t left = Bytes.size();
    while (left > 0) {
        int err = conv.Run(in, left, out);
        if (err == 0)
            break;
        if (Whole && FirstBad != nullptr)
            *FirstBad = static_cast<std::size_t>(in - Bytes.data());
        Whole = false;
        out.append("\xFD\xFF", 2); // U+FFFD
        if (err == EINVAL)         // a lead byte cut off at the end
            break;
        ++in;
        --left;
        conv.Reset();
    }
    return FromUtf16LEBytes(out);
}

std::string UnicodeToCp932(std::u16string_view Text, bool& Whole, bool StopEarly) {
    TIconv conv(Cp932Name, "UTF-16LE");
    std::string out;
    out.reserve(Text.size() * 2);
    // One character without a code (a surrogate pair, or half of one alone)
    // becomes exactly one "?".
    const std::string bytes = ToUtf16LEBytes(Text);
    const char* in = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        int err = conv.Run(in, left, out);
        if (err == 0)
            break;
        Whole = false;
        if (StopEarly)
            break;
        size_t unit = (in - bytes.data()) / 2;
        size_t skip = 2;
        if (unit + 1 < Text.size() && IsHighSurrogate(Text[unit]) && IsLowSurrogate(Text[unit + 1]))
            skip = 4;
        out += '?';
        skip = std::min(skip, left);
        in += skip;
        left -= skip;
        conv.Reset();
    }
    return out;
}
