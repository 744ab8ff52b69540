#include "platform/LayoutFonts.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>

namespace {

struct TLayoutFont {
    QString LayoutName;  // as the layouts name it
    QString SystemName;  // Windows' own
    QString TwinName;    // the stand-in with the same metrics
    QString TwinFile;    // the stand-in's file among the program's fonts
};

const TLayoutFont LayoutFonts[] = {
    {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"),
     QStringLiteral("ipagp.ttf")},
    // Courier New for the bitmap Courier, which does not scale.
    {QStringLiteral("Courier"), QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
     QStringLiteral("LiberationMono-Regular.ttf")},
};

#ifdef _WIN32
// The twin, when Windows lacks its font and the program's copy loads.
bool LoadTwin(const TLayoutFont& Font, const QString& FontFolder) {
    if (QFontDatabase::hasFamily(Font.SystemName))
        return false;
    return QFontDatabase::addApplicationFont(FontFolder + u'/' + Font.TwinFile) >= 0;
}
#endif

} // namespace

void UseLayoutFonts([[maybe_unused]] const QString& FontFolder) {
    for (const TLayoutFont& font : LayoutFonts) {
#ifdef _WIN32
        QStringList names{font.SystemName};
        // Asked for by its Windows name (the tape's font is), the missing
        // font resolves to the twin too.
        if (LoadTwin(font, FontFolder)) {
            names.append(font.TwinName);
            QFont::insertSubstitution(font.SystemName, font.TwinName);
        }
        QFont::insertSubstitutions(font.LayoutName, names);
#else
        QFont::insertSubstitution(font.LayoutName, font.TwinName);
#endif
    }
}

QString ShippedFontFolder() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/fonts");
}
