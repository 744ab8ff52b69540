#pragma once
// What the drawing tests share: a GUI application to render fonts with, and
// a plain painter that draws a composed picture the slow, obvious way.
#include "machine/AnsiCodec.h"
#include "platform/Canvas.h"
#include "platform/LineRaster.h"
#include "platform/TextStamp.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <cstdlib>

// Creates the application the first time a drawing test needs one, unless
// another test has already made one.
inline void EnsureGuiApplication() {
    if (QCoreApplication::instance() != nullptr)
        return;
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    static int argc = 1;
    static char name[] = "platform_tests";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
}

inline QRgb RgbOf(TColor Color) {
    return qRgb(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

// Draws Ops with a QPainter on a white RGB32 image of Width x Height:
// rectangles as a fill and a shrunk outline, text as a filled box and a
// drawText, lines point by point along the canvas's own line routine.
inline QImage PaintWithQPainter(const TCanvasOps& Ops, int Width, int Height) {
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(CanvasFont());
    const QFontMetrics metrics(CanvasFont());
    QColor brush = Qt::white;
    bool solid = true;
    QPoint pen;
    for (const TCanvasOp& op : Ops) {
        switch (op.Kind) {
        case TCanvasOpKind::SetBrush:
            brush = QColor(RgbOf(op.Color));
            solid = op.Style == bsSolid;
            break;
        case TCanvasOpKind::Rectangle:
            if (solid)
                painter.fillRect(op.X1, op.Y1, op.X2 - op.X1, op.Y2 - op.Y1, brush);
            painter.setPen(Qt::black);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(op.X1, op.Y1, op.X2 - op.X1 - 1, op.Y2 - op.Y1 - 1);
            break;
        case TCanvasOpKind::MoveTo:
            pen = {op.X1, op.Y1};
            break;
        case TCanvasOpKind::LineTo:
            painter.setPen(Qt::black);
            ForEachLinePixel(pen.x(), pen.y(), op.X1, op.Y1,
                             [&](int X, int Y) { painter.drawPoint(X, Y); });
            pen = {op.X1, op.Y1};
            break;
        case TCanvasOpKind::TextOut: {
            const QString text = QString::fromStdU16String(AnsiToUnicode(op.Text));
            if (solid)
                painter.fillRect(op.X1, op.Y1, metrics.horizontalAdvance(text), metrics.height(),
                                 brush);
            painter.setPen(Qt::black);
            painter.drawText(op.X1, op.Y1 + metrics.ascent(), text);
            break;
        }
        }
    }
    return image;
}

// The image as rows of characters: '#' black, '.' white, '?' anything else.
inline std::string PixelArt(const QImage& Image, int Left, int Top, int Width, int Height) {
    std::string art;
    for (int y = Top; y < Top + Height; ++y) {
        for (int x = Left; x < Left + Width; ++x) {
            const QRgb p = Image.pixel(x, y) | 0xFF000000;
            art += p == 0xFF000000 ? '#' : p == 0xFFFFFFFF ? '.' : '?';
        }
        art += '\n';
    }
    return art;
}
