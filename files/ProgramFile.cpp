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

// The line breaks of Text, counted by kind.
struct TLineBreakCounts {
    qsizetype CrLf = 0, Lf = 0, Cr = 0;
    int Kinds() const { return (CrLf > 0) + (Lf > 0) + (Cr > 0); }
    // The kind most lines end in; on a tie, CR LF before LF before CR, the
    // first being what the older Windows systems wrote.
    TLineBreak Most() const {
        if (CrLf >= Lf && CrLf >= Cr)
            return TLineBreak::CrLf;
        return Lf >= Cr ? TLineBreak::Lf : TLineBreak::Cr;
    }
};

TLineBreakCounts CountLineBreaks(const QString& Text) {
    TLineBreakCounts counts;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (Text[i] == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n')
            ++counts.CrLf, ++i;
        else if (Text[i] == u'\r')
            ++counts.Cr;
        else if (Text[i] == u'\n')
            ++counts.Lf;
    }
    return counts;
}

// The line, counted from 1, that holds the unit at Offset; each CR LF, CR
// alone and LF alone ends one, as the reader counts them.
template <typename TUnitAt>
qsizetype LineAt(std::size_t Offset, std::size_t UnitSize, TUnitAt UnitAt) {
    qsizetype line = 1;
    for (std::size_t i = 0; i < Offset; i += UnitSize) {
        const char16_t unit = UnitAt(i);
        if (unit == u'\n' || (unit == u'\r' && (i + UnitSize >= Offset || UnitAt(i + UnitSize) != u'\n')))
            ++line;
    }
    return line;
}

qsizetype LineOfByte(std::string_view Body, std::size_t Offset, TTextEncoding Encoding) {
    if (Encoding == TTextEncoding::Utf16LE || Encoding == TTextEncoding::Utf16BE) {
        const bool bigEndian = Encoding == TTextEncoding::Utf16BE;
        return LineAt(Offset - Offset % 2, 2, [&](std::size_t I) -> char16_t {
            if (I + 1 >= Body.size())
                return 0;
            const auto first = static_cast<unsigned char>(Body[I]);
            const auto second = static_cast<unsigned char>(Body[I + 1]);
            return static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
        });
    }
    // In UTF-8 and CP932 the bytes of CR and LF are never part of another
    // character.
    return LineAt(Offset, 1, [&](std::size_t I) {
        return static_cast<char16_t>(static_cast<unsigned char>(Body[I]));
    });
}

QString LineOfText(const QString& Text, qsizetype Index) {
    return QString::number(LineAt(static_cast<std::size_t>(Index), 1,
                                  [&](std::size_t I) { return Text[qsizetype(I)].unicode(); }));
}

// The bytes at Offset, as a person compares them with a hex view: the byte
// that is no character and the one after it, unless that ends the line.
QString BytesAt(std::string_view Body, std::size_t Offset, std::size_t Count) {
    QStringList bytes;
    for (std::size_t i = Offset; i < std::min(Body.size(), Offset + Count); ++i) {
        const auto byte = static_cast<unsigned char>(Body[i]);
        if (i > Offset && (byte == '\r' || byte == '\n'))
            break;
        bytes << QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    }
    return bytes.join(u' ');
}

// UTF-16 of mostly ASCII text has a 0 in every second byte, which no
// program file in a byte encoding has. Read as such, each 0 would become a
// character of the program, and each line break two.
std::optional<TTextEncoding> LooksLikeUtf16WithoutMark(std::string_view Body) {
    if (Body.size() < 8)
        return std::nullopt;
    std::size_t zeros[2] = {0, 0};
    for (std::size_t i = 0; i + 1 < Body.size(); i += 2)
        for (std::size_t k = 0; k < 2; ++k)
            zeros[k] += Body[i + k] == '\0';
    const std::size_t pairs = Body.size() / 2;
    for (std::size_t k = 0; k < 2; ++k)
        if (zeros[k] * 4 >= pairs * 3 && zeros[1 - k] * 8 < pairs)
            return k == 0 ? TTextEncoding::Utf16BE : TTextEncoding::Utf16LE;
    return std::nullopt;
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

QString DescribeChanges(const TLoadChanges& Changes, const TFileFormat& Format) {
    QStringList changes;
    if (Changes.LineBreaksUnified)
        changes << QStringLiteral("line breaks unified to %1")
                       .arg(Format.LineBreak == TLineBreak::CrLf ? QStringLiteral("CR LF")
                            : Format.LineBreak == TLineBreak::Lf ? QStringLiteral("LF")
                                                                 : QStringLiteral("CR"));
    if (Changes.SecondCodes)
        changes << QStringLiteral("CP932 second codes read as their characters, to be saved "
                                  "as Windows writes them");
    return changes.join(QStringLiteral("; "));
}

QString ProgramTextRefusal(const QString& Text) {
    qsizetype line = 1, start = 0;
    for (;;) {
        qsizetype end = Text.indexOf(u'\n', start);
        const bool last = end < 0;
        if (last)
            end = Text.size();
        if (end - start > MaxProgramLineLength)
            return QStringLiteral("Line %1 has %2 characters, more than the %3 that a line of "
                                  "the program box may have")
                .arg(line)
                .arg(end - start)
                .arg(MaxProgramLineLength);
        // A last empty line is no line of the box.
        if (line > MaxProgramLines && !(last && start == end))
            return QStringLiteral("Its lines go on past line %1, the most that the program box "
                                  "may hold")
                .arg(MaxProgramLines);
        if (last)
            return {};
        start = end + 1;
        ++line;
    }
}

std::optional<TProgramText> DecodeProgram(std::string_view Bytes, QString& Refusal) {
    std::size_t markLength = 0;
    TProgramText program;
    program.Format = {DetectEncoding(Bytes, markLength), markLength > 0, TLineBreak::CrLf};
    TFileFormat& format = program.Format;
    const std::string_view body = Bytes.substr(markLength);
    std::optional<std::u16string> text;
    if (format.Mark) {
        if (!(text = DecodeWhole(body, format.Encoding))) {
            const std::size_t bad = FirstUndecodable(body, format.Encoding);
            Refusal = QStringLiteral("It begins with the byte-order mark of %1, but line %2 is "
                                     "not %1: the bytes %3 are no character")
                          .arg(EncodingName(format.Encoding))
                          .arg(LineOfByte(body, bad, format.Encoding))
                          .arg(BytesAt(body, bad, format.Encoding == TTextEncoding::Utf8 ? 1 : 2));
            return std::nullopt;
        }
    } else if (const std::optional<TTextEncoding> utf16 = LooksLikeUtf16WithoutMark(body)) {
        Refusal = QStringLiteral("It looks like %1 text without a byte-order mark: from line 1 "
                                 "on, every second byte is 0. Save it as %1 with a byte-order "
                                 "mark, or as UTF-8")
                      .arg(EncodingName(*utf16));
        return std::nullopt;
    } else if (IsAscii(body)) {
        text = DecodeText(body, TTextEncoding::Cp932);
    } else if ((text = DecodeExactly(body, TTextEncoding::Utf8))) {
        format.Encoding = TTextEncoding::Utf8;
    } else if ((text = DecodeWhole(body, TTextEncoding::Cp932))) {
        program.Changes.SecondCodes = EncodeText(*text, TTextEncoding::Cp932) != body;
    } else {
        const std::size_t bad = FirstUndecodable(body, TTextEncoding::Cp932);
        Refusal = QStringLiteral("It is not text: line %1 is neither UTF-8 nor CP932 (the bytes "
                                 "%2 are no character in CP932)")
                      .arg(LineOfByte(body, bad, TTextEncoding::Cp932))
                      .arg(BytesAt(body, bad, 2));
        return std::nullopt;
    }
    const QString decoded = ToQString(*text);
    for (qsizetype i = 0; i < decoded.size(); ++i)
        if (BecomesALineBreakInTheBox(decoded[i])) {
            Refusal = QStringLiteral("Line %1 holds the character U+%2, which the program box "
                                     "would turn into a line break")
                          .arg(LineOfText(decoded, i))
                          .arg(QString::number(decoded[i].unicode(), 16).toUpper());
            return std::nullopt;
        }
    const TLineBreakCounts breaks = CountLineBreaks(decoded);
    if (breaks.Kinds() > 0)
        format.LineBreak = breaks.Most();
    program.Changes.LineBreaksUnified = breaks.Kinds() > 1;
    program.Text = NormaliseLineBreaks(decoded);
    if (QString refusal = ProgramTextRefusal(program.Text); !refusal.isEmpty()) {
        Refusal = refusal;
        return std::nullopt;
    }
    return program;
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
        if (reread && !reread->Changes.Any() && reread->Text == NormaliseLineBreaks(Text))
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
