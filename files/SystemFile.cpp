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
    return reinterpret_cast<const wchar_t*>(Path.utf16());
}
#else
using TStat = struct stat;
#endif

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

int StatusOfPath(const QString& Path, TFileStatus& Status) {
    TStat info{};
#ifdef _WIN32
    if (_wstat64(Wide(QDir::toNativeSeparators(Path)), &info) != 0)
        return errno;
#else
    if (::stat(QFile::encodeName(Path).constData(), &info) != 0)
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
    FFd = ::open(QFile::encodeName(Path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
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
        const int got =
            _read(FFd, Buffer, static_cast<unsigned>(std::min<std::size_t>(Size, INT_MAX)));
#else
        const ssize_t got = ::read(FFd, Buffer, Size);
#endif
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            Error = errno;
        return got;
    }
}
