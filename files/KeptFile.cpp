#include "files/KeptFile.h"

#include <cerrno>
#include <string>

#ifndef _WIN32
#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef _WIN32

TKeptFile KeptFileOf(const QString&) {
    return {};
}

int GiveKept(int, const TKeptFile&) {
    return 0;
}

int WriteInPlace(const QString&, std::string_view) {
    return ENOSYS;
}

#else

namespace {

// Writes all of Bytes at Offset; 0, or errno.
int WriteAll(int Fd, std::string_view Bytes, off_t Offset) {
    while (!Bytes.empty()) {
        const ssize_t written = ::pwrite(Fd, Bytes.data(), Bytes.size(), Offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : EIO;
        Bytes.remove_prefix(static_cast<std::size_t>(written));
        Offset += written;
    }
    return 0;
}

int ReadAll(int Fd, std::string& Bytes) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(Fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        Bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

// The new contents, then the length; the old ones back when either fails.
int Overwrite(int Fd, std::string_view Bytes, const std::string& Old) {
    int error = WriteAll(Fd, Bytes, 0);
    if (error == 0 && ::ftruncate(Fd, static_cast<off_t>(Bytes.size())) != 0)
        error = errno;
    if (error == 0 && ::fsync(Fd) != 0)
        error = errno;
    if (error != 0) {
        WriteAll(Fd, Old, 0);
        if (::ftruncate(Fd, static_cast<off_t>(Old.size())) == 0)
            ::fsync(Fd);
    }
    return error;
}

} // namespace

TKeptFile KeptFileOf(const QString& Path) {
    struct stat info {};
    if (::stat(QFile::encodeName(Path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    return {true, info.st_uid, info.st_gid, static_cast<std::uint32_t>(info.st_mode & 07777),
            static_cast<std::uint64_t>(info.st_nlink)};
}

// The owner and group first: changing them clears the set-user-ID and
// set-group-ID bits, which the permissions then give back.
int GiveKept(int Fd, const TKeptFile& Old) {
    if (!Old.Exists)
        return 0;
    struct stat info {};
    if (::fstat(Fd, &info) != 0)
        return errno;
    if ((info.st_uid != Old.Owner || info.st_gid != Old.Group) &&
        ::fchown(Fd, Old.Owner, Old.Group) != 0)
        return errno;
    if (::fchmod(Fd, Old.Mode) != 0)
        return errno;
    return 0;
}

// The space for the new contents is reserved before a byte changes, so that
// a full disk (or the file size limit) refuses the save with the file as it
// was. The old contents are kept in memory to put back should a write fail
// after all (a file system that cannot reserve).
int WriteInPlace(const QString& Path, std::string_view Bytes) {
    const int fd = ::open(QFile::encodeName(Path).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    std::string old;
    int error = ReadAll(fd, old);
    if (error == 0 && Bytes.size() > old.size()) {
        error = ::posix_fallocate(fd, 0, static_cast<off_t>(Bytes.size()));
        if (error != 0)
            (void)::ftruncate(fd, static_cast<off_t>(old.size()));
    }
    if (error == 0)
        error = Overwrite(fd, Bytes, old);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

#endif
