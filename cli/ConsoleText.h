#pragma once
// Where the command's UTF-8 texts go out.
#include <cstdio>
#include <string_view>

class QString;

// Writes Utf8 to Stream. On Windows a stream that is a console gets the text
// through the console's wide-character API, so that Japanese file names and
// half-width kana read right whatever the console's code page (932 on
// Japanese Windows); a pipe or a file gets the UTF-8 bytes, as on Linux.
// Returns 0, or the errno value of the failed write.
int WriteText(std::FILE* Stream, std::string_view Utf8);
// The same for a text the command made: its messages and reports.
int WriteText(std::FILE* Stream, const QString& Text);
// A string literal goes out as its bytes (it would fit both of the above).
inline int WriteText(std::FILE* Stream, const char* Utf8) {
    return WriteText(Stream, std::string_view(Utf8));
}

// True when Stream is a Windows console (never on Linux, where a terminal
// takes UTF-8 as it is).
bool IsWindowsConsole(std::FILE* Stream);
