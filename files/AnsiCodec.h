#pragma once
// The one place where text changes encoding. The program's own texts
// (AnsiString) are UTF-8, the code page of the platform; CP932 is the code
// page of the Windows systems that older program files come from.
#include "machine/AnsiString.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

enum class TTextEncoding { Cp932, Utf8, Utf16LE, Utf16BE };

// Bytes in the given encoding to UTF-16. Never fails: bytes that are no
// character become U+FFFD.
std::u16string DecodeText(std::string_view Bytes, TTextEncoding Encoding);
// UTF-16 to bytes in the given encoding (no byte-order mark). Never fails: a
// character that CP932 cannot hold becomes "?", and half a surrogate pair
// standing alone becomes U+FFFD in the Unicode encodings.
std::string EncodeText(std::u16string_view Text, TTextEncoding Encoding);

// Bytes to UTF-16 only when every byte belongs to a character; nothing
// otherwise. CP932 has a few characters twice (the NEC and IBM extensions):
// their second codes decode, but are encoded again as the codes Windows
// writes.
std::optional<std::u16string> DecodeWhole(std::string_view Bytes, TTextEncoding Encoding);
// Bytes to UTF-16 only when every byte belongs to a character and encoding
// the text gives back exactly these bytes; nothing otherwise. Whatever this
// decodes is written back unchanged.
std::optional<std::u16string> DecodeExactly(std::string_view Bytes, TTextEncoding Encoding);
// Text to bytes only when the encoding holds every character; nothing
// otherwise, found at the first character it cannot hold.
std::optional<std::string> EncodeExactly(std::u16string_view Text, TTextEncoding Encoding);

// The offset of the first byte of Bytes that belongs to no character of the
// encoding; npos when every byte does.
std::size_t FirstUndecodable(std::string_view Bytes, TTextEncoding Encoding);

bool IsAscii(std::string_view Bytes);

// The program's code page, UTF-8, to and from UTF-16.
inline std::u16string AnsiToUnicode(std::string_view Ansi) {
    return DecodeText(Ansi, TTextEncoding::Utf8);
}
inline AnsiString UnicodeToAnsi(std::u16string_view Text) {
    return EncodeText(Text, TTextEncoding::Utf8);
}
