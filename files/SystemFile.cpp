/*
 * Asks the system about a path and reads a file through a bare descriptor, with a Windows and a
 * Unix branch behind the same signatures. Names come in as bytes, travel as a QString in which a
 * byte that is no UTF-8 is a lone surrogate, and are turned back into bytes just before a Unix
 * call. Failures come back as errno values. A reader must call Open first; Status and Read then
 * work on the descriptor in FFd, which the destructor closes.
 */
#include "files/SystemFile.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
// Windows has neither sockets nor block devices among files; its pipes
// (\\.\pipe\...) are FIFOs, its devices (NUL, CON, COM1) character ones.
using TStat = struct _stat64;

// Wide-character paths: a narrow one would go through the ANSI code page
// and lose every character beyond it.
const wchar_t* Wide(const QString& Path) {
    // wchar_t has 16 bits on Windows, so the string's own UTF-16 buffer is passed on uncopied. The
    // pointer is good only while Path lives: a temporary argument lasts to the end of the full
    // expression, which covers the call it stands in.
    return reinterpret_cast<const wchar_t*>(Path.utf16());
}
#else
using TStat = struct stat;
#endif

// A mode that passes none of the tests keeps the default type, Other.
TFileStatus FromStat(const TStat& Info) {
    TFileStatus status;
    status.Size = static_cast<std::int64_t>(Info.st_size);
    const auto mode = Info.st_mode;
    if (S_ISREG(mode))
        status.Type = TFileType::Regular;
    else if (S_ISDIR(mode))
        status.Type = TFileType::Directory;
    else if (S_ISCHR(mode))
        status.Type = TFileType::Device;
    else if (S_ISFIFO(mode))
        status.Type = TFileType::Pipe;
#ifndef _WIN32
    else if (S_ISBLK(mode))
        status.Type = TFileType::Device;
    else if (S_ISSOCK(mode))
        status.Type = TFileType::Socket;
#endif
    return status;
}

} // namespace

QString PathFromBytes(std::string_view Bytes) {
    QString path;
    path.reserve(static_cast<qsizetype>(Bytes.size()));
    const auto byte = [&](std::size_t I) { return static_cast<unsigned char>(Bytes[I]); };
    for (std::size_t at = 0; at < Bytes.size();) {
        const unsigned char first = byte(at);
        std::size_t length = first < 0x80                    ? 1
                             : first >= 0xC2 && first <= 0xDF ? 2
                             : first >= 0xE0 && first <= 0xEF ? 3
                             : first >= 0xF0 && first <= 0xF4 ? 4
                                                              : 0;
        // The lead byte gives its low bits and each later byte six more: E3 81 82 starts as 3,
        // becomes 0xC1 and then 0x3042.
        char32_t code = length == 1   ? first
                        : length == 2 ? first & 0x1Fu
                        : length == 3 ? first & 0x0Fu
                                      : first & 0x07u;
        // The bounds are tested before the loop, so that a character cut off at the end of Bytes
        // is refused and not read past.
        bool valid = length > 0 && at + length <= Bytes.size();
        for (std::size_t i = 1; valid && i < length; ++i) {
            valid = (byte(at + i) & 0xC0) == 0x80;
            code = (code << 6) | (byte(at + i) & 0x3Fu);
        }
        // The least code for each length refuses overlong forms: E0 80 80 gives 0, below 0x800.
        // Surrogates are refused as well, or ED B2 80 would decode to U+DC80 and look like an
        // escaped byte 80.
        static constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && code >= Least[length] && code <= 0x10FFFF &&
                !(code >= 0xD800 && code <= 0xDFFF) && code != 0;
        if (!valid) {
            // Gives up one byte and starts afresh at the next: 83 41 becomes U+DC83, then A.
            path += QChar(static_cast<char16_t>(0xDC00 + first));
            ++at;
            continue;
        }
        const char32_t one[1] = {code};
        path += QString::fromUcs4(one, 1);
        at += length;
    }
    return path;
}

std::string PathBytes(const QString& Path) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(Path.size()));
    qsizetype plain = 0;
    // Runs to Path.size() inclusive, so that the last pass writes out what follows the last
    // escape.
    for (qsizetype i = 0; i <= Path.size(); ++i) {
        // A low surrogate after a high one is half of a real character: U+1F480 is D83D DC80, and
        // that DC80 must not become byte 80.
        const bool escaped = i < Path.size() && Path[i].isLowSurrogate() &&
                             (i == 0 || !Path[i - 1].isHighSurrogate()) &&
                             Path[i].unicode() >= 0xDC80 && Path[i].unicode() <= 0xDCFF;
        if (!escaped && i < Path.size())
            continue;
        // Converts the whole run at once, which keeps surrogate pairs together.
        bytes += Path.mid(plain, i - plain).toStdString();
        if (escaped)
            bytes += static_cast<char>(Path[i].unicode() - 0xDC00);
        plain = i + 1;
    }
    return bytes;
}

QString ShownPath(const QString& Path) {
    QString shown;
    for (qsizetype i = 0; i < Path.size(); ++i) {
        const QChar c = Path[i];
        const bool escaped = c.isLowSurrogate() && (i == 0 || !Path[i - 1].isHighSurrogate()) &&
                             c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF;
        if (escaped)
            shown += QStringLiteral("\\x") +
                     QString::number(c.unicode() - 0xDC00, 16).toUpper().rightJustified(2, u'0');
        else
            shown += c;
    }
#ifdef _WIN32
    // A folder given as C:\hw and a file found in it must not read as
    // C:\hw/anna.txt: Windows users know only the backslash.
    return QDir::toNativeSeparators(shown);
#else
    return shown;
#endif
}

int StatusOfPath(const QString& Path, TFileStatus& Status) {
    TStat info{};
#ifdef _WIN32
    if (_wstat64(Wide(QDir::toNativeSeparators(Path)), &info) != 0)
        return errno;
#else
    if (::stat(PathBytes(Path).c_str(), &info) != 0)
        return errno;
#endif
    Status = FromStat(info);
    return 0;
}

TReadOnlyFile::~TReadOnlyFile() {
#ifdef _WIN32
    if (FFd >= 0)
        _close(FFd);
#else
    if (FFd >= 0)
        ::close(FFd);
#endif
}

int TReadOnlyFile::Open(const QString& Path) {
#ifdef _WIN32
    // Binary: text mode would turn CR LF into LF and stop at Ctrl+Z.
    FFd = _wopen(Wide(QDir::toNativeSeparators(Path)), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
#else
    // O_NONBLOCK lets a pipe without a writer open at once, O_NOCTTY keeps a terminal from
    // becoming the process's controlling one, and O_CLOEXEC keeps the descriptor from programs
    // started later.
    FFd = ::open(PathBytes(Path).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
#endif
    return FFd < 0 ? errno : 0;
}

int TReadOnlyFile::Status(TFileStatus& Status) const {
    TStat info{};
#ifdef _WIN32
    if (_fstat64(FFd, &info) != 0)
        return errno;
#else
    if (::fstat(FFd, &info) != 0)
        return errno;
#endif
    Status = FromStat(info);
    return 0;
}

std::int64_t TReadOnlyFile::Read(char* Buffer, std::size_t Size, int& Error) {
    for (;;) {
#ifdef _WIN32
        // _read counts in int, so a larger Size is cut to INT_MAX; callers must in any case expect
        // fewer bytes than they asked for.
        const int got =
            _read(FFd, Buffer, static_cast<unsigned>(std::min<std::size_t>(Size, INT_MAX)));
#else
        const ssize_t got = ::read(FFd, Buffer, Size);
#endif
        // A signal that arrives before any byte is read is no failure of the file, so the read is
        // tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            Error = errno;
        return got;
    }
}
