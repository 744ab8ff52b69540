#include "cli/ConsoleText.h"

#ifdef _WIN32
#include <QString>
#include <algorithm>
#include <io.h>
#include <windows.h>

namespace {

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

void WriteText(std::FILE* Stream, std::string_view Utf8) {
    const HANDLE console = ConsoleHandle(Stream);
    if (console == nullptr) {
        std::fwrite(Utf8.data(), 1, Utf8.size(), Stream);
        return;
    }
    // What went through the stream before comes first.
    std::fflush(Stream);
    const QString text = QString::fromUtf8(Utf8.data(), static_cast<qsizetype>(Utf8.size()));
    const auto* next = reinterpret_cast<const wchar_t*>(text.utf16());
    qsizetype left = text.size();
    while (left > 0) {
        // The console takes a bounded amount in one call.
        const DWORD piece = static_cast<DWORD>(std::min<qsizetype>(left, 8192));
        DWORD written = 0;
        if (!WriteConsoleW(console, next, piece, &written, nullptr) || written == 0)
            return;
        next += written;
        left -= written;
    }
}

#else

bool IsWindowsConsole(std::FILE*) {
    return false;
}

void WriteText(std::FILE* Stream, std::string_view Utf8) {
    std::fwrite(Utf8.data(), 1, Utf8.size(), Stream);
}

#endif
