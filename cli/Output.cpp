/*
 * Writes reports and output files so that a failure is noticed and a half-written file never takes
 * the place of a good one. TReportStream keeps its first error and drops what is written after it,
 * so callers can write on and ask once, at Finish. TOutputFile goes through Open, writing to the
 * descriptor, then Commit; its destructor discards whatever was not committed.
 */
#include "cli/Output.h"

#include "cli/ConsoleText.h"
#include "files/SystemFile.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// Null until MarkClosed is called; streams compare their own file with it.
std::FILE* ClosedFile = nullptr;

} // namespace

QString SystemError(int Error) {
    return QString::fromLocal8Bit(std::strerror(Error));
}

void MarkClosed(std::FILE* File) {
    ClosedFile = File;
}

TReportStream::TReportStream(std::FILE* File, QString Name) : FFile(File), FName(std::move(Name)) {}

void TReportStream::Write(std::string_view Text) {
    // Keeping the first error means that the message tells the original cause, not a later
    // consequence.
    if (FError != 0 || Text.empty())
        return;
    if (FFile == ClosedFile) {
        FError = EBADF;
        return;
    }
    FError = WriteText(FFile, Text);
}

void TReportStream::Write(const QString& Text) {
    Write(std::string_view(Text.toStdString()));
}

bool TReportStream::Finish() {
    // Makes a closed output fail even when nothing was written to it.
    if (FError == 0 && FFile == ClosedFile)
        FError = EBADF;
    // Cleared so that a stale value is not reported. If the stream's error flag is set but errno
    // stays 0, EIO stands in.
    errno = 0;
    if (FError == 0 && (std::fflush(FFile) != 0 || std::ferror(FFile)))
        FError = errno != 0 ? errno : EIO;
    return FError == 0;
}

QString TReportStream::Error() const {
    return QStringLiteral("%1: %2").arg(ShownPath(FName), SystemError(FError));
}

TOutputFile::TOutputFile(QString Path) : FPath(std::move(Path)) {}

TOutputFile::~TOutputFile() {
    Discard();
}

bool TOutputFile::Open(QString& Error) {
    const QFileInfo info(FPath);
    // Hidden, and named after the process, so that two commands writing
    // beside each other never meet.
    const QString name = QStringLiteral(".%1.%2.part")
                             .arg(info.fileName())
                             .arg(static_cast<long long>(
#ifdef _WIN32
                                 GetCurrentProcessId()
#else
                                 getpid()
#endif
                                     ));
    // In the target's own folder, so that the rename does not cross file systems.
    FTemporary = info.path() + u'/' + name;
#ifdef _WIN32
    FFd = _wopen(reinterpret_cast<const wchar_t*>(FTemporary.utf16()),
                 _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
#else
    // Made as other files are, for the umask to decide who reads it.
    FFd = ::open(PathBytes(FTemporary).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
#endif
    if (FFd < 0) {
        Error = SystemError(errno);
        // With no name kept, Discard has nothing to remove.
        FTemporary.clear();
        return false;
    }
    return true;
}

bool TOutputFile::Commit(QString& Error) {
    // Skipped for a released descriptor, which its new owner has closed.
    if (FFd >= 0) {
#ifdef _WIN32
        const int closed = _close(FFd);
#else
        // What a full disk refuses late, it refuses here.
        const int synced = ::fsync(FFd);
        // Saved before close, which may change errno.
        const int syncError = errno;
        const int closed = ::close(FFd);
        // EINVAL says that this kind of file cannot be synced, which is not a failed write.
        if (synced != 0 && syncError != EINVAL) {
            FFd = -1;
            Error = SystemError(syncError);
            return false;
        }
#endif
        // Cleared before the result is looked at, so that Discard does not close the descriptor a
        // second time.
        FFd = -1;
        if (closed != 0) {
            Error = SystemError(errno);
            return false;
        }
    }
#ifdef _WIN32
    const bool renamed =
        MoveFileExW(reinterpret_cast<const wchar_t*>(FTemporary.utf16()),
                    reinterpret_cast<const wchar_t*>(FPath.utf16()), MOVEFILE_REPLACE_EXISTING) != 0;
    if (!renamed) {
        Error = QStringLiteral("cannot rename the finished file");
        return false;
    }
#else
    if (::rename(PathBytes(FTemporary).c_str(), PathBytes(FPath).c_str()) != 0) {
        Error = SystemError(errno);
        return false;
    }
#endif
    // From here on Discard leaves the files alone.
    FCommitted = true;
    return true;
}

// Can be called repeatedly, as each step clears what it acted on. The file is closed first because
// Windows does not normally delete an open one.
void TOutputFile::Discard() {
    if (FFd >= 0) {
#ifdef _WIN32
        _close(FFd);
#else
        ::close(FFd);
#endif
        FFd = -1;
    }
    if (!FCommitted && !FTemporary.isEmpty()) {
#ifdef _WIN32
        _wunlink(reinterpret_cast<const wchar_t*>(FTemporary.utf16()));
#else
        ::unlink(PathBytes(FTemporary).c_str());
#endif
        FTemporary.clear();
    }
}

QString OutputPathProblem(const QString& Path) {
    const QFileInfo info(Path);
    if (info.isDir())
        return QStringLiteral("is a folder");
    // For a bare name such as "out.txt" this is ".", the current folder.
    const QString folder = info.path();
    TFileStatus status;
    if (const int error = StatusOfPath(folder, status); error != 0)
        return QStringLiteral("cannot write into the folder %1: %2")
            .arg(ShownPath(folder), SystemError(error));
    if (status.Type != TFileType::Directory)
        return QStringLiteral("%1 is no folder").arg(ShownPath(folder));
#ifndef _WIN32
    if (::access(PathBytes(folder).c_str(), W_OK | X_OK) != 0)
        return QStringLiteral("cannot write into the folder %1: %2")
            .arg(ShownPath(folder), SystemError(errno));
#endif
    return {};
}
