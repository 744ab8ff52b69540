#include "raster/TextStamp.h"

#include "files/AnsiCodec.h"
#include "raster/CanvasFontFamily.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace {

// Symbols and states are short, but a long run may write many distinct ones;
// past this the cache starts over rather than grow without bound.
constexpr size_t MaxStamps = 4096;

std::unordered_map<std::uint64_t, TTextStamp>& ShortStamps() {
    static std::unordered_map<std::uint64_t, TTextStamp> stamps;
    return stamps;
}
std::unordered_map<AnsiString, TTextStamp>& LongStamps() {
    static std::unordered_map<AnsiString, TTextStamp> stamps;
    return stamps;
}
std::uint64_t Generation = 0;

TTextStamp Render(const QString& text, int Width) {
    const QFontMetrics metrics(CanvasFont());
    TTextStamp stamp;
    stamp.Width = Width;
    stamp.Height = metrics.height();
    stamp.Right = Width;
    stamp.Bottom = stamp.Height;
    if (text.isEmpty())
        return stamp;
    // Room around the box for glyphs that reach beyond their advance or the
    // font's height.
    const int pad = stamp.Height;
    QImage image(stamp.Width + 2 * pad, stamp.Height + 2 * pad,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setFont(CanvasFont());
        painter.setPen(Qt::black);
        painter.drawText(pad, pad + metrics.ascent(), text);
    }
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            if (qAlpha(line[x]) == 0) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < image.width() && qAlpha(line[x]) != 0)
                ++x;
            stamp.Ink.push_back({start - pad, y - pad, x - start});
        }
    }
    for (const TInkRun& run : stamp.Ink) {
        stamp.Left = std::min(stamp.Left, run.Dx);
        stamp.Top = std::min(stamp.Top, run.Dy);
        stamp.Right = std::max(stamp.Right, run.Dx + run.Length);
        stamp.Bottom = std::max(stamp.Bottom, run.Dy + 1);
    }
    return stamp;
}

// Most symbols are a few bytes; those are looked up by a number made of
// their bytes and length, which is quicker than hashing a string.
constexpr size_t MaxPackedLength = 7;

std::uint64_t Packed(const AnsiString& Text) {
    std::uint64_t key = Text.size();
    for (const char c : Text)
        key = key << 8 | static_cast<unsigned char>(c);
    return key | static_cast<std::uint64_t>(Text.size()) << 56;
}

} // namespace

const QFont& CanvasFont() {
    static const QFont font = [] {
        QFont f(CanvasFontFamily());
        f.setPixelSize(11);
        f.setStyleStrategy(QFont::NoAntialias);
        return f;
    }();
    return font;
}

const TTextStamp* TextStampOf(const AnsiString& Text) {
    auto& shortStamps = ShortStamps();
    auto& longStamps = LongStamps();
    const bool isShort = Text.size() <= MaxPackedLength;
    if (isShort) {
        const auto found = shortStamps.find(Packed(Text));
        if (found != shortStamps.end())
            return &found->second;
    } else {
        const auto found = longStamps.find(Text);
        if (found != longStamps.end())
            return &found->second;
    }
    const QString text = QString::fromStdU16String(AnsiToUnicode(Text));
    const int width = QFontMetrics(CanvasFont()).horizontalAdvance(text);
    if (width > MaxStampWidth)
        return nullptr;
    if (isShort)
        return &shortStamps.emplace(Packed(Text), Render(text, width)).first->second;
    return &longStamps.emplace(Text, Render(text, width)).first->second;
}

void ReserveTextStamps(std::size_t Count) {
    if (TextStampCount() + Count <= MaxStamps)
        return;
    ShortStamps().clear();
    LongStamps().clear();
    ++Generation;
}

std::uint64_t TextStampGeneration() {
    return Generation;
}

std::size_t TextStampCount() {
    return ShortStamps().size() + LongStamps().size();
}
