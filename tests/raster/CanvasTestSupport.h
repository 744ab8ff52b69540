#pragma once
// What the drawing tests share: a GUI application to render fonts with, and
// a plain painter that draws a composed picture the slow, obvious way.
#include "raster/Canvas.h"
#include "raster/TextStamp.h"
#include "tests/support/PlainPainter.h"
#include "tests/support/StandInFonts.h"

#include <QApplication>
#include <QPainter>
#include <cstdlib>

// The pixels and colours the drawing tests look for.
inline constexpr QRgb Black = 0xFF000000, White = 0xFFFFFFFF;
inline const TColor Yellow = ColorFromRgb(255, 255, 0);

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
    UseStandInsForMissingWindowsFonts();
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
