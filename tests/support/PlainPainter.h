#pragma once
// The slow, obvious way to draw a composed picture, with a QPainter: the
// reference the canvas's fast drawing is checked and measured against.
#include "files/AnsiCodec.h"
#include "raster/Canvas.h"
#include "raster/LineRaster.h"
#include "raster/TextStamp.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

inline QRgb RgbOf(TColor Color) {
    return qRgb(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

// Draws Ops with a QPainter onto Image: rectangles as a fill and a shrunk
// outline, text as a filled box and a drawText, lines point by point along
// the canvas's own line routine.
inline void PaintWithQPainter(const TCanvasOps& Ops, QImage& Image) {
    QPainter painter(&Image);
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
}

// The same on a new white RGB32 image of Width x Height.
inline QImage PaintWithQPainter(const TCanvasOps& Ops, int Width, int Height) {
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    PaintWithQPainter(Ops, image);
    return image;
}
