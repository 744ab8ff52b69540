#pragma once
// The one place where text changes encoding. Neither direction ever fails:
// undecodable bytes become U+FFFD, unencodable characters become "?".
#include "machine/AnsiString.h"

#include <string>
#include <string_view>

enum class TTextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

// Bytes in the given encoding to UTF-16.
std::u16string DecodeText(std::string_view Bytes, TTextEncoding Encoding);
// UTF-16 to bytes in the given encoding (no byte-order mark).
std::string EncodeText(std::u16string_view Text, TTextEncoding Encoding);

// The system code page, CP932, to and from UTF-16.
inline std::u16string AnsiToUnicode(std::string_view Ansi) {
    return DecodeText(Ansi, TTextEncoding::Ansi);
}
inline AnsiString UnicodeToAnsi(std::u16string_view Text) {
    return EncodeText(Text, TTextEncoding::Ansi);
}
