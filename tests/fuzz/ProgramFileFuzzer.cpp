// Program files read and written. Whatever Load takes without changing it, a
// save without changes writes back byte for byte, and what it changed (line
// breaks, second codes) a save writes so that Load takes it unchanged;
// whatever a save writes, Load takes and reads as the text that was saved. The input is taken twice: as a file's bytes, and
// as a text (UTF-16 code units) to save.
#include "FuzzCheck.h"
#include "files/ProgramFile.h"

#include <QChar>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr TFileFormat Formats[] = {
    NewProgramFormat,
    {TTextEncoding::Utf8, false, TLineBreak::Lf},
    {TTextEncoding::Utf8, true, TLineBreak::Cr},
    {TTextEncoding::Utf16LE, true, TLineBreak::CrLf},
    {TTextEncoding::Utf16BE, true, TLineBreak::Lf},
};

void LoadThenSave(std::string_view Bytes) {
    QString refusal;
    const std::optional<TProgramText> loaded = DecodeProgram(Bytes, refusal);
    if (!loaded) {
        FUZZ_CHECK(!refusal.isEmpty());
        return;
    }
    FUZZ_CHECK(!loaded->Text.contains(u'\r'));
    TFileFormat format = loaded->Format;
    const std::string saved = SavedBytes(loaded->Text, format);
    if (!loaded->Changes.Any()) {
        FUZZ_CHECK(saved == Bytes);
        FUZZ_CHECK(format == loaded->Format);
        return;
    }
    const std::optional<TProgramText> again = DecodeProgram(saved, refusal);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(!again->Changes.Any());
    FUZZ_CHECK(again->Text == loaded->Text);
}

// The text as the program box gives it: its line and paragraph separators,
// and the characters its document keeps for the bounds of a frame, are line
// breaks.
QString AsTheBoxHoldsIt(QString Text) {
    for (const char16_t c : {u'\u2028', u'\u2029', u'\uFDD0', u'\uFDD1'})
        Text.replace(QChar(c), u'\n');
    return Text;
}

// The text that a save keeps: line breaks as the reader counts them, and
// U+FFFD for each half of a surrogate pair standing alone.
QString Kept(const QString& Text) {
    QString kept = NormaliseLineBreaks(Text);
    for (qsizetype i = 0; i < kept.size(); ++i) {
        if (kept[i].isHighSurrogate() && i + 1 < kept.size() && kept[i + 1].isLowSurrogate())
            ++i;
        else if (kept[i].isSurrogate())
            kept[i] = QChar(0xFFFD);
    }
    return kept;
}

void SaveThenLoad(const QString& Text) {
    const QString text = AsTheBoxHoldsIt(Text);
    for (TFileFormat format : Formats) {
        const std::string saved = SavedBytes(text, format);
        QString refusal;
        const std::optional<TProgramText> loaded = DecodeProgram(saved, refusal);
        if (!ProgramTextRefusal(text).isEmpty()) {
            FUZZ_CHECK(!loaded.has_value());
            continue;
        }
        FUZZ_CHECK(loaded.has_value());
        FUZZ_CHECK(!loaded->Changes.Any());
        FUZZ_CHECK(loaded->Text == Kept(text));
        TFileFormat again = loaded->Format;
        FUZZ_CHECK(SavedBytes(loaded->Text, again) == saved);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string_view bytes(reinterpret_cast<const char*>(Data), Size);
    LoadThenSave(bytes);

    QString text(static_cast<qsizetype>(Size / 2), Qt::Uninitialized);
    for (std::size_t i = 0; i < Size / 2; ++i)
        text[static_cast<qsizetype>(i)] =
            QChar(static_cast<char16_t>(Data[2 * i] | Data[2 * i + 1] << 8));
    SaveThenLoad(text);
    return 0;
}
