#include "raster/TextStamp.h"

#include "files/AnsiCodec.h"
#include "raster/CanvasFontFamily.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <list>
#include <unordered_map>

namespace {

// Symbols and states are short, but a long run may write many distinct ones;
// past this the cache starts over rather than grow without bound.
constexpr size_t MaxStamps = 4096;

// The stamps of one device pixel ratio.
struct TStampCache {
    double Ratio;
    std::unordered_map<std::uint64_t, TTextStamp> Short;
    std::unordered_map<AnsiString, TTextStamp> Long;
};

// Mostly one ratio, two while the window is moved between screens. A list,
// so that adding a ratio moves no stamp that a drawing holds.
std::list<TStampCache>& Caches() {
    static std::list<TStampCache> caches;
    return caches;
}

TStampCache& CacheFor(const TDeviceScale& Scale) {
    auto& caches = Caches();
    for (TStampCache& cache : caches) {
        if (cache.Ratio == Scale.Ratio())
            return cache;
    }
    return caches.emplace_back(TStampCache{Scale.Ratio(), {}, {}});
}

std::uint64_t Generation = 0;

TTextStamp Render(const QString& text, int Width, const TDeviceScale& Scale) {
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
    const int pad = Scale(stamp.Height);
    QImage image(Scale(stamp.Width) + 2 * pad, Scale(stamp.Height) + 2 * pad,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        DrawTextAt(painter, pad, pad, text, Scale);
    }
    int left = 0, top = 0, right = 0, bottom = 0;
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
            const TInkRun run{start - pad, y - pad, x - start};
            if (stamp.Ink.empty()) {
                left = run.Dx;
                top = run.Dy;
            }
            stamp.Ink.push_back(run);
            left = std::min(left, run.Dx);
            top = std::min(top, run.Dy);
            right = std::max(right, run.Dx + run.Length);
            bottom = std::max(bottom, run.Dy + 1);
        }
    }
    if (stamp.Ink.empty())
        return stamp;
    // In logical pixels, a pixel to spare where device pixels do not fall on
    // logical ones.
    const int spare = Scale.Unit() ? 0 : 1;
    stamp.Left = std::min(stamp.Left, Scale.LogicalFloor(left) - spare);
    stamp.Top = std::min(stamp.Top, Scale.LogicalFloor(top) - spare);
    stamp.Right = std::max(stamp.Right, Scale.LogicalCeil(right) + spare);
    stamp.Bottom = std::max(stamp.Bottom, Scale.LogicalCeil(bottom) + spare);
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

void DrawTextAt(QPainter& Painter, int X, int Y, const QString& Text, const TDeviceScale& Scale) {
    Painter.save();
    Painter.setFont(CanvasFont());
    Painter.setPen(Qt::black);
    Painter.translate(X, Y);
    // The painter scales the font as Qt draws text on such a screen: glyphs
    // made at the device size, not an enlargement of the logical ones.
    if (!Scale.Unit())
        Painter.scale(Scale.Ratio(), Scale.Ratio());
    Painter.drawText(0, QFontMetrics(CanvasFont()).ascent(), Text);
    Painter.restore();
}

const TTextStamp* TextStampOf(const AnsiString& Text, const TDeviceScale& Scale) {
    TStampCache& cache = CacheFor(Scale);
    const bool isShort = Text.size() <= MaxPackedLength;
    if (isShort) {
        const auto found = cache.Short.find(Packed(Text));
        if (found != cache.Short.end())
            return &found->second;
    } else {
        const auto found = cache.Long.find(Text);
        if (found != cache.Long.end())
            return &found->second;
    }
    const QString text = QString::fromStdU16String(AnsiToUnicode(Text));
    const int width = QFontMetrics(CanvasFont()).horizontalAdvance(text);
    if (width > MaxStampWidth)
        return nullptr;
    if (isShort)
        return &cache.Short.emplace(Packed(Text), Render(text, width, Scale)).first->second;
    return &cache.Long.emplace(Text, Render(text, width, Scale)).first->second;
}

void ReserveTextStamps(std::size_t Count) {
    if (TextStampCount() + Count <= MaxStamps)
        return;
    Caches().clear();
    ++Generation;
}

std::uint64_t TextStampGeneration() {
    return Generation;
}

std::size_t TextStampCount() {
    std::size_t count = 0;
    for (const TStampCache& cache : Caches())
        count += cache.Short.size() + cache.Long.size();
    return count;
}
