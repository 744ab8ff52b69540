#pragma once
// The families the layouts' fonts resolve to. On Linux the IPA and
// Liberation stand-ins; on Windows the system's own (MS PGothic, Courier
// New), which a test machine under Wine lacks when Qt draws off screen
// (there Qt reads fonts from QT_QPA_FONTDIR only): the tests then put the
// stand-ins, which have the same metrics, in for the Windows names.
#include <QFont>
#include <QFontDatabase>
#include <QString>

inline void UseStandInsForMissingWindowsFonts() {
#ifdef _WIN32
    // Each name the layouts use, and the Windows family it stands for: Qt
    // follows one substitution, not a chain of them.
    if (!QFontDatabase::hasFamily(QStringLiteral("MS PGothic")))
        for (const char* name : {"MS PGothic", "ＭＳ Ｐゴシック"})
            QFont::insertSubstitution(QString::fromUtf8(name), QStringLiteral("IPAPGothic"));
    if (!QFontDatabase::hasFamily(QStringLiteral("Courier New")))
        for (const char* name : {"Courier New", "Courier"})
            QFont::insertSubstitution(QString::fromUtf8(name), QStringLiteral("Liberation Mono"));
#endif
}

inline QString GothicFamily() {
#ifdef _WIN32
    if (QFontDatabase::hasFamily(QStringLiteral("MS PGothic")))
        return QStringLiteral("MS PGothic");
#endif
    return QStringLiteral("IPAPGothic");
}

inline QString MonospaceFamily() {
#ifdef _WIN32
    if (QFontDatabase::hasFamily(QStringLiteral("Courier New")))
        return QStringLiteral("Courier New");
#endif
    return QStringLiteral("Liberation Mono");
}
