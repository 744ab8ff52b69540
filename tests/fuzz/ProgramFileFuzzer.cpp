// Program files read and written: any bytes decode without failing, and what
// is written reads back as the same text in the same encoding. The input is
// taken twice: as a file's bytes, and as a text (UTF-16 code units) to save.
#include "FuzzCheck.h"
#include "platform/ProgramFile.h"

#include <QChar>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr TTextEncoding Encodings[] = {TTextEncoding::Ansi, TTextEncoding::Utf8,
                                       TTextEncoding::Utf16LE, TTextEncoding::Utf16BE};

void LoadThenSave(std::string_view Bytes) {
    const TProgramText loaded = DecodeProgram(Bytes);
    std::size_t markLength = 0;
    FUZZ_CHECK(loaded.Encoding == DetectEncoding(Bytes, markLength));
    FUZZ_CHECK(!loaded.Text.contains(u'\r'));

    const std::string saved = EncodeProgram(loaded.Text, loaded.Encoding);
    FUZZ_CHECK(std::string_view(saved).substr(0, ByteOrderMark(loaded.Encoding).size()) ==
               ByteOrderMark(loaded.Encoding));
    const TProgramText reloaded = DecodeProgram(saved);
    FUZZ_CHECK(reloaded.Encoding == loaded.Encoding);
    // Undecodable bytes became U+FFFD, which CP932 cannot hold; every other
    // text comes back whole.
    if (loaded.Encoding != TTextEncoding::Ansi || !loaded.Text.contains(QChar(0xFFFD)))
        FUZZ_CHECK(reloaded.Text == loaded.Text);
    // Once written, a text is written the same way ever after.
    FUZZ_CHECK(EncodeProgram(reloaded.Text, reloaded.Encoding) == saved);
}

// The text that saving Text in a Unicode encoding keeps: line breaks as the
// reader counts them, and "?" for each half of a surrogate pair standing
// alone.
QString Kept(const QString& Text) {
    QString kept = NormaliseLineBreaks(Text);
    for (qsizetype i = 0; i < kept.size(); ++i) {
        if (kept[i].isHighSurrogate() && i + 1 < kept.size() && kept[i + 1].isLowSurrogate())
            ++i;
        else if (kept[i].isSurrogate())
            kept[i] = u'?';
    }
    return kept;
}

void SaveThenLoad(const QString& Text) {
    for (TTextEncoding encoding : Encodings) {
        const std::string saved = EncodeProgram(Text, encoding);
        const TProgramText loaded = DecodeProgram(saved);
        FUZZ_CHECK(!loaded.Text.contains(u'\r'));
        if (encoding == TTextEncoding::Ansi) {
            FUZZ_CHECK(EncodeProgram(loaded.Text, loaded.Encoding) == saved);
            continue;
        }
        FUZZ_CHECK(loaded.Encoding == encoding);
        FUZZ_CHECK(loaded.Text == Kept(Text));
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
