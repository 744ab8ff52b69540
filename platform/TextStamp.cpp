/*
 * Turns a text into the horizontal runs of pixels its glyphs cover, and keeps the result by text
 * so that each is rendered once while it stays cached. A look-up that misses measures the text,
 * gives null when it is too wide, and otherwise renders and stores it. The pointer returned leads
 * into the cache, so it holds only until a later call empties it.
 */
#include "platform/TextStamp.h"

#include "machine/AnsiCodec.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <unordered_map>

namespace {

// Symbols and states are short, but a long run may write many distinct ones;
// past this the cache starts over rather than grow without bound.
constexpr size_t MaxStamps = 4096;

TTextStamp Render(const QString& text, int Width) {
    const QFontMetrics metrics(CanvasFont());
    TTextStamp stamp;
    stamp.Width = Width;
    stamp.Height = metrics.height();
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
        // drawText takes the baseline, so adding the ascent puts the top of the text's box at row
        // pad.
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
            // Stored relative to the box: with a pad of 12, covered pixels 15 to 17 of row 14
            // become {3, 2, 3}. Ink left of the box or above it gets negative coordinates.
            stamp.Ink.push_back({start - pad, y - pad, x - start});
        }
    }
    return stamp;
}

} // namespace

const QFont& CanvasFont() {
    static const QFont font = [] {
        QFont f(QStringLiteral("IPAPGothic"));
        f.setPixelSize(11);
        // Without smoothing a pixel is covered or not, so the runs need no alpha.
        f.setStyleStrategy(QFont::NoAntialias);
        return f;
    }();
    return font;
}

const TTextStamp* TextStampOf(const AnsiString& Text) {
    static std::unordered_map<AnsiString, TTextStamp> stamps;
    auto found = stamps.find(Text);
    if (found != stamps.end())
        return &found->second;
    const QString text = QString::fromStdU16String(AnsiToUnicode(Text));
    const int width = QFontMetrics(CanvasFont()).horizontalAdvance(text);
    if (width > MaxStampWidth)
        return nullptr;
    // Emptied before the insertion, so the new stamp survives, while every pointer handed out
    // earlier becomes invalid. Growth of the map alone leaves them valid.
    if (stamps.size() >= MaxStamps)
        stamps.clear();
    return &stamps.emplace(Text, Render(text, width)).first->second;
}
