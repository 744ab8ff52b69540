#include "platform/ProgramFile.h"

#include "platform/Exception.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr std::string_view Utf8Mark("\xEF\xBB\xBF", 3);
constexpr std::string_view Utf16LEMark("\xFF\xFE", 2);
constexpr std::string_view Utf16BEMark("\xFE\xFF", 2);

// The path as the error message shows it: whole, even when the caller gave
// a relative one.
QString FullPath(const QString& Path) {
    return QDir::toNativeSeparators(QFileInfo(Path).absoluteFilePath());
}

[[noreturn]] void RaiseOpenError(const QString& Path, const QString& Reason) {
    throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FullPath(Path), Reason));
}

[[noreturn]] void RaiseReadError(const QString& Path, const QString& Reason) {
    throw EFOpenError(QStringLiteral("Cannot read file \"%1\". %2").arg(FullPath(Path), Reason));
}

[[noreturn]] void RaiseCreateError(const QString& Path, const QString& Reason) {
    throw EFCreateError(
        QStringLiteral("Cannot create file \"%1\". %2").arg(FullPath(Path), Reason));
}

QString SystemReason(int Error) {
    return QString::fromStdString(std::generic_category().message(Error));
}

// Why a file of this kind cannot be a program file; empty when it can be.
// Only a regular file is read: a device or a pipe may give bytes without end
// or make the reader wait for a writer that never comes.
QString Refusal(const struct stat& Info) {
    if (S_ISDIR(Info.st_mode))
        return SystemReason(EISDIR);
    if (S_ISCHR(Info.st_mode) || S_ISBLK(Info.st_mode))
        return QStringLiteral("It is a device, not a program file");
    if (S_ISFIFO(Info.st_mode))
        return QStringLiteral("It is a named pipe, not a program file");
    if (S_ISSOCK(Info.st_mode))
        return QStringLiteral("It is a socket, not a program file");
    if (!S_ISREG(Info.st_mode))
        return QStringLiteral("It is not a regular file");
    if (Info.st_size > MaxProgramFileSize)
        return QStringLiteral("The file is %1 bytes long, more than the %2 bytes (%3 MB) a "
                              "program file may have")
            .arg(Info.st_size)
            .arg(MaxProgramFileSize)
            .arg(MaxProgramFileSize / (1024 * 1024));
    return {};
}

class TFileDescriptor {
public:
    explicit TFileDescriptor(int Fd) : Fd(Fd) {}
    ~TFileDescriptor() {
        if (Fd >= 0)
            ::close(Fd);
    }
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;

    const int Fd;
};

// QString::fromStdU16String would take a leading U+FEFF or U+FFFE for a
// byte-order mark: drop the one and byte-swap the whole text after the other.
// A file's text is what follows its own mark, and is kept as it is.
QString ToQString(const std::u16string& Text) {
    return QString(reinterpret_cast<const QChar*>(Text.data()),
                   static_cast<qsizetype>(Text.size()));
}

} // namespace

TTextEncoding DetectEncoding(std::string_view Bytes, std::size_t& MarkLength) {
    for (TTextEncoding encoding :
         {TTextEncoding::Utf8, TTextEncoding::Utf16LE, TTextEncoding::Utf16BE}) {
        const std::string_view mark = ByteOrderMark(encoding);
        if (Bytes.substr(0, mark.size()) == mark) {
            MarkLength = mark.size();
            return encoding;
        }
    }
    MarkLength = 0;
    return TTextEncoding::Ansi;
}

std::string_view ByteOrderMark(TTextEncoding Encoding) {
    switch (Encoding) {
    case TTextEncoding::Utf8:
        return Utf8Mark;
    case TTextEncoding::Utf16LE:
        return Utf16LEMark;
    case TTextEncoding::Utf16BE:
        return Utf16BEMark;
    case TTextEncoding::Ansi:
        break;
    }
    return {};
}

QString NormaliseLineBreaks(const QString& Text) {
    QString result;
    result.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        if (c == u'\r') {
            result += u'\n';
            if (i + 1 < Text.size() && Text[i + 1] == u'\n')
                ++i;
        } else {
            result += c;
        }
    }
    return result;
}

TProgramText DecodeProgram(std::string_view Bytes) {
    std::size_t markLength = 0;
    const TTextEncoding encoding = DetectEncoding(Bytes, markLength);
    const std::u16string text = DecodeText(Bytes.substr(markLength), encoding);
    return {NormaliseLineBreaks(ToQString(text)), encoding};
}

std::string EncodeProgram(const QString& Text, TTextEncoding Encoding) {
    // The text's own line breaks are read by the rule of the reader, so that
    // whatever is written reads back as the same lines.
    QString lines = NormaliseLineBreaks(Text);
    lines.replace(u'\n', QStringLiteral("\r\n"));
    std::string bytes(ByteOrderMark(Encoding));
    bytes += EncodeText(lines.toStdU16String(), Encoding);
    return bytes;
}

// The kind and size are looked at before the file is opened, since merely
// opening some devices does something. Opening does not wait (a pipe without
// a writer would block), and what was opened is looked at once more, in case
// the path was meanwhile given to another file. Reading stops one byte past
// the limit, so a file that grows meanwhile is refused all the same.
TProgramText LoadProgramFile(const QString& Path) {
    const QByteArray name = QFile::encodeName(Path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        RaiseOpenError(Path, SystemReason(errno));
    if (const QString refusal = Refusal(info); !refusal.isEmpty())
        RaiseOpenError(Path, refusal);

    const TFileDescriptor file(
        ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Fd < 0)
        RaiseOpenError(Path, SystemReason(errno));
    if (::fstat(file.Fd, &info) != 0)
        RaiseReadError(Path, SystemReason(errno));
    if (const QString refusal = Refusal(info); !refusal.isEmpty())
        RaiseOpenError(Path, refusal);

    std::string bytes(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t length = 0;
    for (;;) {
        if (length == bytes.size()) {
            if (length > static_cast<std::size_t>(MaxProgramFileSize))
                break;
            bytes.resize(std::min<std::size_t>(bytes.size() * 2, MaxProgramFileSize + 1));
        }
        const ssize_t got = ::read(file.Fd, bytes.data() + length, bytes.size() - length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            RaiseReadError(Path, SystemReason(errno));
        if (got == 0)
            break;
        length += static_cast<std::size_t>(got);
    }
    if (length > static_cast<std::size_t>(MaxProgramFileSize)) {
        info.st_size = static_cast<off_t>(length);
        RaiseOpenError(Path, Refusal(info));
    }
    bytes.resize(length);
    return DecodeProgram(bytes);
}

void SaveProgramFile(const QString& Path, const QString& Text, TTextEncoding Encoding) {
    const std::string bytes = EncodeProgram(Text, Encoding);
    // A new file beside the old one, renamed over it only when complete.
    // Unbuffered, because a buffered flush that writes only a part (a full
    // disk) is not reported, and the commit would replace the old file by a
    // truncated one. Writing the rest once more gives the system's reason.
    QSaveFile file(Path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        RaiseCreateError(Path, file.errorString());
    const char* data = bytes.data();
    qint64 left = static_cast<qint64>(bytes.size());
    while (left > 0) {
        const qint64 written = file.write(data, left);
        if (written <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            RaiseCreateError(Path, reason);
        }
        data += written;
        left -= written;
    }
    if (!file.commit())
        RaiseCreateError(Path, file.errorString());
}
