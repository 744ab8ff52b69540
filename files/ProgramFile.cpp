#include "files/ProgramFile.h"

#include "files/Exception.h"
#include "files/KeptFile.h"
#include "files/SystemFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

namespace {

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

void WriteKeepingTheFile(const QString& Path, std::string_view Bytes) {
    if (const int error = WriteInPlace(Path, Bytes); error != 0)
        RaiseCreateError(Path, SystemReason(error));
}

// Why a file of this kind cannot be a program file; empty when it can be.
// Only a regular file is read: a device or a pipe may give bytes without end
// or make the reader wait for a writer that never comes.
QString Refusal(const TFileStatus& Info) {
    switch (Info.Type) {
    case TFileType::Directory:
        return SystemReason(EISDIR);
    case TFileType::Device:
        return QStringLiteral("It is a device, not a program file");
    case TFileType::Pipe:
        return QStringLiteral("It is a named pipe, not a program file");
    case TFileType::Socket:
        return QStringLiteral("It is a socket, not a program file");
    case TFileType::Other:
        return QStringLiteral("It is not a regular file");
    case TFileType::Regular:
        break;
    }
    if (Info.Size > MaxProgramFileSize)
        return QStringLiteral("The file is %1 bytes long, more than the %2 bytes (%3 MB) a "
                              "program file may have")
            .arg(Info.Size)
            .arg(MaxProgramFileSize)
            .arg(MaxProgramFileSize / (1024 * 1024));
    return {};
}

// QString::fromStdU16String would take a leading U+FEFF or U+FFFE for a
// byte-order mark: drop the one and byte-swap the whole text after the other.
// A file's text is what follows its own mark, and is kept as it is.
QString ToQString(const std::u16string& Text) {
    return QString(reinterpret_cast<const QChar*>(Text.data()),
                   static_cast<qsizetype>(Text.size()));
}

std::u16string_view View(const QString& Text) {
    return {reinterpret_cast<const char16_t*>(Text.utf16()), static_cast<std::size_t>(Text.size())};
}

} // namespace

QString NormaliseLineBreaks(const QString& Text) {
    return ToQString(NormaliseLineBreaksOf(View(Text)));
}

QString DescribeChanges(const TLoadChanges& Changes, const TFileFormat& Format) {
    return QString::fromStdString(DescribeLoadChanges(Changes, Format));
}

QString ProgramTextRefusal(const QString& Text) {
    return QString::fromStdString(ProgramTextRefusalOf(View(Text)));
}

std::optional<TProgramText> DecodeProgram(std::string_view Bytes, QString& Refusal) {
    std::string refusal;
    std::optional<TDecodedProgram> decoded = DecodeProgramBytes(Bytes, refusal);
    if (!decoded) {
        Refusal = QString::fromStdString(refusal);
        return std::nullopt;
    }
    return TProgramText{ToQString(decoded->Text), decoded->Format, decoded->Changes};
}

std::string EncodeProgram(const QString& Text, const TFileFormat& Format) {
    return EncodeProgramText(View(Text), Format);
}

std::string SavedBytes(const QString& Text, TFileFormat& Format) {
    return SavedProgramBytes(View(Text), Format);
}

std::int64_t SavedSize(const QString& Text, TFileFormat Format) {
    return static_cast<std::int64_t>(SavedBytes(Text, Format).size());
}

// The kind and size are looked at before the file is opened, since merely
// opening some devices does something. Opening does not wait (a pipe without
// a writer would block), and what was opened is looked at once more, in case
// the path was meanwhile given to another file. Reading stops one byte past
// the limit, so a file that grows meanwhile is refused all the same.
TProgramText LoadProgramFile(const QString& Path) {
    TFileStatus info;
    if (const int error = StatusOfPath(Path, info); error != 0)
        RaiseOpenError(Path, SystemReason(error));
    if (const QString refusal = Refusal(info); !refusal.isEmpty())
        RaiseOpenError(Path, refusal);

    TReadOnlyFile file;
    if (const int error = file.Open(Path); error != 0)
        RaiseOpenError(Path, SystemReason(error));
    if (const int error = file.Status(info); error != 0)
        RaiseReadError(Path, SystemReason(error));
    if (const QString refusal = Refusal(info); !refusal.isEmpty())
        RaiseOpenError(Path, refusal);

    std::string bytes(static_cast<std::size_t>(info.Size) + 1, '\0');
    std::size_t length = 0;
    for (;;) {
        if (length == bytes.size()) {
            if (length > static_cast<std::size_t>(MaxProgramFileSize))
                break;
            bytes.resize(std::min<std::size_t>(bytes.size() * 2, MaxProgramFileSize + 1));
        }
        int error = 0;
        const std::int64_t got = file.Read(bytes.data() + length, bytes.size() - length, error);
        if (got < 0)
            RaiseReadError(Path, SystemReason(error));
        if (got == 0)
            break;
        length += static_cast<std::size_t>(got);
    }
    if (length > static_cast<std::size_t>(MaxProgramFileSize)) {
        info.Size = static_cast<std::int64_t>(length);
        RaiseOpenError(Path, Refusal(info));
    }
    bytes.resize(length);
    QString refusal;
    std::optional<TProgramText> program = DecodeProgram(bytes, refusal);
    if (!program)
        RaiseOpenError(Path, refusal);
    return std::move(*program);
}

TFileFormat SaveProgramFile(const QString& Path, const QString& Text, TFileFormat Format) {
    if (const QString refusal = ProgramTextRefusal(Text); !refusal.isEmpty())
        RaiseCreateError(Path, refusal + QStringLiteral(". Nothing was written"));
    const std::string bytes = SavedBytes(Text, Format);
    if (static_cast<std::int64_t>(bytes.size()) > MaxProgramFileSize)
        RaiseCreateError(Path, QStringLiteral("The program would be %1 bytes long as a file, more "
                                              "than the %2 bytes (%3 MB) a program file may "
                                              "have. Nothing was written")
                                   .arg(bytes.size())
                                   .arg(MaxProgramFileSize)
                                   .arg(MaxProgramFileSize / (1024 * 1024)));
    // A new file beside the old one, renamed over it only when complete.
    // Unbuffered, because a buffered flush that writes only a part (a full
    // disk) is not reported, and the commit would replace the old file by a
    // truncated one. Writing the rest once more gives the system's reason.
    // The new file keeps what the old one had (KeptFile.h); a file that must
    // stay itself is written in place.
    const TKeptFile old = KeptFileOf(Path);
    if (old.Exists && old.Links > 1) {
        WriteKeepingTheFile(Path, bytes);
        return Format;
    }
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
    if (const int error = GiveKept(file.handle(), old); error != 0) {
        file.cancelWriting();
        if (error != EPERM && error != EINVAL)
            RaiseCreateError(Path, SystemReason(error));
        WriteKeepingTheFile(Path, bytes);
        return Format;
    }
    if (!file.commit())
        RaiseCreateError(Path, file.errorString());
    return Format;
}
