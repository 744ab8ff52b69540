/*
 * Turns a machine's tape into images. Composed chooses the drawing operations; they are either run
 * on a canvas whose surface is then cut to a height, or translated one by one into SVG elements.
 * The GIF writer needs Open, then AddFrame for each picture, then Close, and holds one frame back
 * so that it knows which is the last. TRunPictures keeps a canvas between steps and hands out
 * references to a picture it overwrites. PNG, SVG and GIF output takes its final name only on a
 * successful commit.
 */
#include "cli/Pictures.h"

#include "cli/Output.h"

#include "platform/AnsiText.h"
#include "raster/Canvas.h"
#include "raster/TextStamp.h"
#include "ui/MainWindowShapes.h"
#include "view/TapePicture.h"

#include <QFile>
#include <QFontMetrics>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gif_lib.h>
#include <vector>
#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

// TapeLength is a count, so the last cell is one less. The head may stand beyond it and must still
// be in the picture: 3 cells with the head at 5 give 5.
int FurthestCell(const TMachine& Machine) {
    return std::max(Machine.TapeLength() - 1, Machine.HeadPos());
}

// Down to the head marker's floor of the last row used, and the gap below
// it, where the next row of cells would begin.
int PictureHeight(int LastCell) {
    // Cells count from 0, so with 10 columns cell 9 still needs one row and cell 10 needs two. A
    // negative LastCell is taken as 0, which leaves at least one row.
    const int cols = GridColumns(TapePictureWidth);
    const int rows = std::max(LastCell, 0) / cols + 1;
    return std::min(rows * RowPitch + GridMargin, TapePictureHeight);
}

namespace {

// Both branches compose for the full picture size, whatever height is wanted; the callers cut
// afterwards, so the layout doesn't depend on the cut.
TCanvasOps Composed(const TMachine& Machine, bool AfterStep) {
    if (AfterStep)
        return ComposeStepDisplay(Machine, TapePictureWidth, TapePictureHeight);
    return ComposeFullPaint(Machine, TapePictureWidth, TapePictureHeight).Ops;
}

// The min matters because QImage::copy pads an area larger than the image with blank pixels
// instead of shrinking it.
QImage Cut(const QImage& Surface, int Height) {
    return Surface.copy(0, 0, Surface.width(), std::min(Height, Surface.height()));
}

} // namespace

// Draws on a new canvas each time, so the result depends on the arguments alone and not on earlier
// pictures.
QImage WindowPicture(const TMachine& Machine, bool AfterStep, int Height) {
    TCanvas canvas(TapePictureWidth, TapePictureHeight);
    canvas.Draw(Composed(Machine, AfterStep));
    return Cut(canvas.Surface(), Height);
}

bool WritePng(const QString& Path, const QImage& Picture, QString& Error) {
    QSaveFile file(Path);
    // The order of the tests is the order of the work: commit runs only after a complete save. If
    // a test fails, the QSaveFile is destroyed uncommitted and a file already at Path stays as it
    // was.
    if (!file.open(QIODevice::WriteOnly) || !Picture.save(&file, "PNG") || !file.commit()) {
        Error = file.errorString();
        return false;
    }
    return true;
}

namespace {

// TColor holds red in its low byte and SVG wants red first, so the bytes are written in reverse:
// 0xFF8000 becomes #0080ff. The zero padding keeps each part at two digits.
QString SvgColor(TColor Color) {
    const unsigned c = Color;
    return QStringLiteral("#%1%2%3")
        .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

} // namespace

// The composition's operations as shapes: rectangles outlined on the
// pixels just inside them, lines without their end point, text on an opaque
// box of the brush colour, in the canvas's font.
bool WriteSvg(const QString& Path, const TMachine& Machine, bool AfterStep, int Height,
              QString& Error) {
    const TCanvasOps ops = Composed(Machine, AfterStep);
    const int width = TapePictureWidth;
    const QFontMetrics metrics(CanvasFont());
    QString svg =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                       "viewBox=\"0 0 %1 %2\" shape-rendering=\"crispEdges\">\n"
                       "<g font-family=\"%3\" font-size=\"%4px\" fill=\"#000000\">\n")
            .arg(width)
            .arg(Height)
            .arg(CanvasFont().family())
            .arg(CanvasFont().pixelSize());
    // Brush and pen carry over from one operation to the next, as on a canvas, so the loop must
    // follow the list in order. These are the values in force before the first SetBrush or MoveTo.
    TColor brush = clWhite;
    TBrushStyle style = bsSolid;
    TPoint pen;
    for (const TCanvasOp& op : ops) {
        // Cells and symbols below the cut; the pen's walk is kept whole.
        if ((op.Kind == TCanvasOpKind::Rectangle || op.Kind == TCanvasOpKind::TextOut) &&
            op.Y1 >= Height)
            continue;
        switch (op.Kind) {
        case TCanvasOpKind::SetBrush:
            brush = op.Color;
            style = op.Style;
            break;
        case TCanvasOpKind::Rectangle:
            // The .5 puts the one pixel wide stroke on pixel centres. X2 and Y2 lie just outside
            // the shape, hence the extra minus one: from X1 10 to X2 20 the outline runs from
            // 10.5, 9 wide, and covers pixels 10 to 19.
            svg += QStringLiteral("<rect x=\"%1.5\" y=\"%2.5\" width=\"%3\" height=\"%4\" "
                                  "fill=\"%5\" stroke=\"#000000\"/>\n")
                       .arg(op.X1)
                       .arg(op.Y1)
                       .arg(op.X2 - op.X1 - 1)
                       .arg(op.Y2 - op.Y1 - 1)
                       .arg(style == bsSolid ? SvgColor(brush) : QStringLiteral("none"));
            break;
        case TCanvasOpKind::MoveTo:
            pen = {op.X1, op.Y1};
            break;
        case TCanvasOpKind::LineTo:
            svg += QStringLiteral("<line x1=\"%1.5\" y1=\"%2.5\" x2=\"%3.5\" y2=\"%4.5\" "
                                  "stroke=\"#000000\"/>\n")
                       .arg(pen.X)
                       .arg(pen.Y)
                       .arg(op.X1)
                       .arg(op.Y1);
            // The end becomes the next start, so a run of LineTo operations draws a connected path
            // without a MoveTo between.
            pen = {op.X1, op.Y1};
            break;
        case TCanvasOpKind::TextOut: {
            const QString text = FromAnsi(op.Text);
            // SVG text has no background of its own, so the box is a separate element and must
            // come before the text to lie under it. Its size comes from the font's metrics; with a
            // brush that isn't solid it is left out.
            if (style == bsSolid && !text.isEmpty())
                svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" "
                                      "fill=\"%5\"/>\n")
                           .arg(op.X1)
                           .arg(op.Y1)
                           .arg(metrics.horizontalAdvance(text))
                           .arg(metrics.height())
                           .arg(SvgColor(brush));
            // Y1 is the top of the text but SVG places the baseline, hence the ascent. The text is
            // the last argument filled in, so a symbol such as %1 on the tape isn't taken for a
            // placeholder, and escaping keeps < and & from breaking the XML.
            if (!text.isEmpty())
                svg += QStringLiteral("<text x=\"%1\" y=\"%2\" xml:space=\"preserve\">%3</text>\n")
                           .arg(op.X1)
                           .arg(op.Y1 + metrics.ascent())
                           .arg(text.toHtmlEscaped());
            break;
        }
        }
    }
    svg += QStringLiteral("</g>\n</svg>\n");
    QSaveFile file(Path);
    if (!file.open(QIODevice::WriteOnly) || file.write(svg.toUtf8()) < 0 || !file.commit()) {
        Error = file.errorString();
        return false;
    }
    return true;
}

// A fixed palette, the 6 x 6 x 6 colour cube: black and white, which are
// all the picture has, are exact.
namespace {

constexpr int CubeLevels = 6;

GifByteType PaletteIndex(QRgb Pixel) {
    // Rounds a channel to the nearest of the levels 0 to 5: 0 gives 0, 128 gives 3 and 255 gives
    // 5. White is therefore 5 * 36 + 5 * 6 + 5 = 215, the highest index used.
    const auto level = [](int Value) { return (Value * (CubeLevels - 1) + 127) / 255; };
    return static_cast<GifByteType>(level(qRed(Pixel)) * CubeLevels * CubeLevels +
                                    level(qGreen(Pixel)) * CubeLevels + level(qBlue(Pixel)));
}

// GifErrorString returns null for a code it doesn't know, and the number is then shown instead.
QString GifReason(int Code) {
    const char* text = GifErrorString(Code);
    return text ? QString::fromUtf8(text) : QStringLiteral("GIF error %1").arg(Code);
}

} // namespace

struct TGifWriter::TState {
    GifFileType* File = nullptr;
    // Delay is in hundredths of a second, the unit of the GIF format.
    int Width = 0, Height = 0, Delay = 20;
    QImage Shown;   // what the frames written so far show
    QImage Pending; // the next frame, written when the one after it comes
    QRect PendingArea;
    bool HasPending = false;
    // The first write failure. AddFrame returns nothing, so the code waits here until Close
    // reports it.
    int Error = 0;
    std::unique_ptr<TOutputFile> Output;
};

TGifWriter::TGifWriter() : F(std::make_unique<TState>()) {}

TGifWriter::~TGifWriter() {
    // File is still set only when Close hasn't run. The library's handle is released here, but
    // without a Commit.
    if (F->File != nullptr) {
        int error = 0;
        EGifCloseFile(F->File, &error);
    }
}

bool TGifWriter::Open(const QString& Path, int Width, int Height, int DelayMs, QString& Error) {
    // Under a temporary name until whole: an interrupted or failed run
    // leaves no broken GIF under its name.
    F->Output = std::make_unique<TOutputFile>(Path);
    if (!F->Output->Open(Error))
        return false;
    const int fd = F->Output->Descriptor();
    int error = 0;
    F->File = EGifOpenFileHandle(fd, &error);
    if (F->File == nullptr) {
        Error = GifReason(error);
        return false;
    }
    // Only after EGifOpenFileHandle succeeds does the library own the descriptor and close it in
    // EGifCloseFile. Until then it stays with Output.
    F->Output->Released(); // closed with the GIF
    F->Width = Width;
    F->Height = Height;
    // Rounded to the nearest hundredth and never 0: 44 ms gives 4, 45 ms gives 5, and 3 ms gives
    // 1.
    F->Delay = std::max(1, (DelayMs + 5) / 10);
    // Selects GIF89a, which the extensions below need. The version goes out with the screen
    // descriptor, so it must be set before that.
    EGifSetGifVersion(F->File, true);
    GifColorType colors[256] = {};
    // The inverse of PaletteIndex, and the two must change together: index 43 splits into levels
    // 1, 1, 1, each worth 51. The table has 256 entries because its size must be a power of two;
    // those from 216 on stay unused.
    for (int i = 0; i < CubeLevels * CubeLevels * CubeLevels; ++i) {
        colors[i].Red =
            static_cast<GifByteType>(i / (CubeLevels * CubeLevels) * 255 / (CubeLevels - 1));
        colors[i].Green =
            static_cast<GifByteType>(i / CubeLevels % CubeLevels * 255 / (CubeLevels - 1));
        colors[i].Blue = static_cast<GifByteType>(i % CubeLevels * 255 / (CubeLevels - 1));
    }
    ColorMapObject* map = GifMakeMapObject(256, colors);
    const bool ok =
        map != nullptr && EGifPutScreenDesc(F->File, Width, Height, 8, 0, map) == GIF_OK;
    GifFreeMapObject(map);
    // Played over and over, as slides show it.
    static const char netscape[] = "NETSCAPE2.0";
    static const GifByteType loop[3] = {1, 0, 0};
    if (!ok || EGifPutExtensionLeader(F->File, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
        EGifPutExtensionBlock(F->File, 11, netscape) != GIF_OK ||
        EGifPutExtensionBlock(F->File, 3, loop) != GIF_OK ||
        EGifPutExtensionTrailer(F->File) != GIF_OK) {
        Error = GifReason(F->File->Error);
        return false;
    }
    F->Shown = QImage(Width, Height, QImage::Format_RGB32);
    F->Shown.fill(Qt::white);
    return true;
}

// Only the rectangle around the pixels that differ from what is shown.
void TGifWriter::AddFrame(const QImage& Picture) {
    // A newer picture has come, so the held one isn't the last and gets the normal delay. It must
    // be written before Pending and PendingArea are replaced.
    if (F->HasPending)
        Flush(false);
    // The fixed format lets the rows below be read as QRgb, and the copy brings any picture to
    // Width x Height, so no row is read past its end.
    const QImage frame =
        Picture.convertToFormat(QImage::Format_RGB32).copy(0, 0, F->Width, F->Height);
    int top = F->Height, bottom = -1, left = F->Width, right = -1;
    for (int y = 0; y < F->Height; ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        const QRgb* b = reinterpret_cast<const QRgb*>(F->Shown.constScanLine(y));
        // The first frame has nothing before it to build on, so it skips the comparison and covers
        // the whole area.
        if (FFrames > 0 && std::equal(a, a + F->Width, b))
            continue;
        top = std::min(top, y);
        bottom = y;
        for (int x = 0; x < F->Width; ++x)
            if (FFrames == 0 || a[x] != b[x]) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    }
    if (bottom < 0) // nothing changed: one pixel keeps the frame's time
        F->PendingArea = QRect(0, 0, 1, 1);
    else
        F->PendingArea = QRect(QPoint(left, top), QPoint(right, bottom));
    F->Pending = frame;
    F->Shown = frame;
    F->HasPending = true;
    ++FFrames;
}

void TGifWriter::Flush(bool Last) {
    GifFileType* gif = F->File;
    GraphicsControlBlock control{};
    // Each frame stays on screen under the next. The partial rectangles rely on this, as the
    // pixels outside them come from earlier frames.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = Last ? 200 : F->Delay;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    const QRect& area = F->PendingArea;
    // The control block applies to the image that follows it, so it goes first. The null colour
    // map makes the image use the palette written in Open.
    bool ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
                  GIF_OK &&
              EGifPutImageDesc(gif, area.left(), area.top(), area.width(), area.height(), false,
                               nullptr) == GIF_OK;
    std::vector<GifPixelType> line(static_cast<std::size_t>(area.width()));
    for (int y = area.top(); ok && y <= area.bottom(); ++y) {
        const QRgb* pixels = reinterpret_cast<const QRgb*>(F->Pending.constScanLine(y));
        for (int x = 0; x < area.width(); ++x)
            line[static_cast<std::size_t>(x)] = PaletteIndex(pixels[area.left() + x]);
        ok = EGifPutLine(gif, line.data(), area.width()) == GIF_OK;
    }
    // Later failures don't replace the first, and a code is stored even if the library set none,
    // so Close can't miss the failure.
    if (!ok && F->Error == 0)
        F->Error = gif->Error != 0 ? gif->Error : E_GIF_ERR_WRITE_FAILED;
    F->HasPending = false;
}

bool TGifWriter::Close(QString& Error) {
    if (F->HasPending)
        Flush(true);
    int error = 0;
    const int result = EGifCloseFile(F->File, &error);
    // Cleared at once so that the destructor doesn't close the handle a second time.
    F->File = nullptr;
    if (F->Error != 0 || result != GIF_OK) {
        Error = GifReason(F->Error != 0 ? F->Error : error);
        return false;
    }
    // Commit comes last, after EGifCloseFile has written the end of the GIF and closed the
    // descriptor. On an error above it is never reached.
    return F->Output->Commit(Error);
}

// Ops is kept so that each step can refill the same list, and Picture is what the returned
// references point to: the next AfterReset or AfterStep replaces its content.
struct TRunPictures::TState {
    int Height = 0;
    TCanvas Steps{TapePictureWidth, TapePictureHeight};
    TCanvasOps Ops;
    QImage Picture;
};

TRunPictures::TRunPictures(int Height) : F(std::make_unique<TState>()) {
    F->Height = Height;
}

TRunPictures::~TRunPictures() = default;

const QImage& TRunPictures::AfterReset(const TMachine& Machine) {
    // Uses WindowPicture's own canvas and leaves Steps untouched.
    F->Picture = WindowPicture(Machine, false, F->Height);
    return F->Picture;
}

const QImage& TRunPictures::AfterStep(const TMachine& Machine) {
    ComposeStepDisplay(Machine, TapePictureWidth, TapePictureHeight, F->Ops);
    F->Steps.Draw(F->Ops);
    F->Picture = Cut(F->Steps.Surface(), F->Height);
    return F->Picture;
}
