/*
 * Writes UTF-8 text to a C stream and returns 0 or an errno value. The overloads meet in the
 * string_view one, which passes the bytes to fwrite, except for a Windows console, where the text
 * is converted to UTF-16 and written in pieces.
 */
#include "cli/ConsoleText.h"

#include <QString>
#include <cerrno>
#include <string>

namespace {

// Clears errno first, so that an old value is not taken for this write's error; EIO stands in when
// fwrite falls short without setting one.
int WriteBytes(std::FILE* Stream, std::string_view Bytes) {
    if (Bytes.empty())
        return 0;
    errno = 0;
    if (std::fwrite(Bytes.data(), 1, Bytes.size(), Stream) == Bytes.size())
        return 0;
    return errno != 0 ? errno : EIO;
}

} // namespace

#ifdef _WIN32
#include <QString>
#include <algorithm>
#include <io.h>
#include <windows.h>

namespace {

// GetConsoleMode fails for pipes and files, which makes it the test for a console.
HANDLE ConsoleHandle(std::FILE* Stream) {
    const int fd = _fileno(Stream);
    if (fd < 0)
        return nullptr;
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode))
        return nullptr;
    return handle;
}

} // namespace

bool IsWindowsConsole(std::FILE* Stream) {
    return ConsoleHandle(Stream) != nullptr;
}

int WriteText(std::FILE* Stream, std::string_view Utf8) {
    const HANDLE console = ConsoleHandle(Stream);
    if (console == nullptr)
        return WriteBytes(Stream, Utf8);
    // What went through the stream before comes first.
    if (std::fflush(Stream) != 0)
        return errno != 0 ? errno : EIO;
    const QString text = QString::fromUtf8(Utf8.data(), static_cast<qsizetype>(Utf8.size()));
    // On Windows wchar_t has 16 bits, so the UTF-16 units can be passed as they are.
    const auto* next = reinterpret_cast<const wchar_t*>(text.utf16());
    qsizetype left = text.size();
    while (left > 0) {
        // The console takes a bounded amount in one call, and never half a
        // character.
        qsizetype piece = std::min<qsizetype>(left, 8192);
        // If unit 8191 of a longer text opens a surrogate pair, 8191 units go out now and the pair
        // starts the next piece.
        if (piece < left && QChar::isHighSurrogate(static_cast<char32_t>(next[piece - 1])))
            --piece;
        DWORD written = 0;
        // Zero units written counts as a failure, since the loop would otherwise never advance.
        if (!WriteConsoleW(console, next, static_cast<DWORD>(piece), &written, nullptr) ||
            written == 0)
            return EIO;
        next += written;
        left -= written;
    }
    return 0;
}

#else

bool IsWindowsConsole(std::FILE*) {
    return false;
}

int WriteText(std::FILE* Stream, std::string_view Utf8) {
    return WriteBytes(Stream, Utf8);
}

#endif

int WriteText(std::FILE* Stream, const QString& Text) {
    const std::string utf8 = Text.toStdString();
    return WriteText(Stream, std::string_view(utf8));
}
