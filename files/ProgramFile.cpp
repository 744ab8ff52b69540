#include "files/ProgramFile.h"

#include "files/Exception.h"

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
#include <utility>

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

std::u16string_view View(const QString& Text) {
    return {reinterpret_cast<const char16_t*>(Text.utf16()), static_cast<std::size_t>(Text.size())};
}

QString EncodingName(TTextEncoding Encoding) {
    switch (Encoding) {
    case TTextEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case TTextEncoding::Utf16LE:
        return QStringLiteral("UTF-16 LE");
    case TTextEncoding::Utf16BE:
        return QStringLiteral("UTF-16 BE");
    case TTextEncoding::Cp932:
        break;
    }
    return QStringLiteral("CP932");
}

// The box's document takes the separators for line breaks, and U+FDD0 and
// U+FDD1 (characters that no text holds) for the bounds of a frame.
bool BecomesALineBreakInTheBox(QChar C) {
    return C == QChar::LineSeparator || C == QChar::ParagraphSeparator || C == QChar(0xFDD0) ||
           C == QChar(0xFDD1);
}

// The text's own line breaks are read by the rule of the reader, so that
// whatever is written reads back as the same lines.
QString WithLineBreaks(const QString& Text, TLineBreak LineBreak) {
    QString lines = NormaliseLineBreaks(Text);
    if (LineBreak != TLineBreak::Lf)
        lines.replace(u'\n',
                      LineBreak == TLineBreak::Cr ? QStringLiteral("\r") : QStringLiteral("\r\n"));
    return lines;
}

// The one way in which the lines of Text end, into Kind (left as it is when
// Text has no line break); false when they end in more than one way.
bool FindLineBreak(const QString& Text, TLineBreak& Kind) {
    bool found = false;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        TLineBreak kind;
        if (Text[i] == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n')
            kind = TLineBreak::CrLf, ++i;
        else if (Text[i] == u'\r')
            kind = TLineBreak::Cr;
        else if (Text[i] == u'\n')
            kind = TLineBreak::Lf;
        else
            continue;
        if (found && kind != Kind)
            return false;
        Kind = kind;
        found = true;
    }
    return true;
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
    return TTextEncoding::Cp932;
}

std::string_view ByteOrderMark(TTextEncoding Encoding) {
    switch (Encoding) {
    case TTextEncoding::Utf8:
        return Utf8Mark;
    case TTextEncoding::Utf16LE:
        return Utf16LEMark;
    case TTextEncoding::Utf16BE:
        return Utf16BEMark;
    case TTextEncoding::Cp932:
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

std::optional<TProgramText> DecodeProgram(std::string_view Bytes, QString& Refusal) {
    std::size_t markLength = 0;
    TFileFormat format{DetectEncoding(Bytes, markLength), markLength > 0, TLineBreak::CrLf};
    const std::string_view body = Bytes.substr(markLength);
    std::optional<std::u16string> text;
    if (format.Mark) {
        text = DecodeExactly(body, format.Encoding);
        if (!text) {
            Refusal = QStringLiteral("It begins with the byte-order mark of %1, but it is not %1 "
                                     "text")
                          .arg(EncodingName(format.Encoding));
            return std::nullopt;
        }
    } else if (IsAscii(body)) {
        text = DecodeText(body, TTextEncoding::Cp932);
    } else if ((text = DecodeExactly(body, TTextEncoding::Utf8))) {
        format.Encoding = TTextEncoding::Utf8;
    } else if (!(text = DecodeExactly(body, TTextEncoding::Cp932))) {
        Refusal = QStringLiteral("It is not text: its bytes are neither UTF-8 nor CP932");
        return std::nullopt;
    }
    const QString decoded = ToQString(*text);
    for (const QChar c : decoded)
        if (BecomesALineBreakInTheBox(c)) {
            Refusal = QStringLiteral("It holds the character U+%1, which the program box would "
                                     "turn into a line break")
                          .arg(QString::number(c.unicode(), 16).toUpper());
            return std::nullopt;
        }
    if (!FindLineBreak(decoded, format.LineBreak)) {
        Refusal = QStringLiteral("Its lines end in more than one way (CR LF, LF or CR alone), "
                                 "and a save would end them all alike");
        return std::nullopt;
    }
    return TProgramText{NormaliseLineBreaks(decoded), format};
}

std::string EncodeProgram(const QString& Text, const TFileFormat& Format) {
    std::string bytes(Format.Mark ? ByteOrderMark(Format.Encoding) : std::string_view());
    bytes += EncodeText(View(WithLineBreaks(Text, Format.LineBreak)), Format.Encoding);
    return bytes;
}

// The box's format fails a text when the encoding cannot hold a character,
// and also when its bytes would be read otherwise: CP932 bytes that happen to
// be UTF-8, or UTF-8 without a mark that begins with U+FEFF. UTF-8 with its
// mark reads back every text the box can hold.
std::string SavedBytes(const QString& Text, TFileFormat& Format) {
    const QString lines = WithLineBreaks(Text, Format.LineBreak);
    if (std::optional<std::string> body = EncodeExactly(View(lines), Format.Encoding)) {
        std::string bytes(Format.Mark ? ByteOrderMark(Format.Encoding) : std::string_view());
        bytes += *body;
        QString refusal;
        const std::optional<TProgramText> reread = DecodeProgram(bytes, refusal);
        if (reread && reread->Text == NormaliseLineBreaks(Text))
            return bytes;
    }
    Format = {TTextEncoding::Utf8, true, Format.LineBreak};
    return EncodeProgram(Text, Format);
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
    QString refusal;
    std::optional<TProgramText> program = DecodeProgram(bytes, refusal);
    if (!program)
        RaiseOpenError(Path, refusal);
    return std::move(*program);
}

TFileFormat SaveProgramFile(const QString& Path, const QString& Text, TFileFormat Format) {
    const std::string bytes = SavedBytes(Text, Format);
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
    return Format;
}
