#include "platform/ProgramFile.h"

#include "platform/Exception.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

TProgramText LoadProgramFile(const QString& Path) {
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        RaiseOpenError(Path, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        RaiseReadError(Path, file.errorString());
    return DecodeProgram(std::string_view(bytes.constData(), bytes.size()));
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
