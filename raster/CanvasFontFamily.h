#pragma once
// The family the tape is drawn in: the Japanese systems' proportional
// Gothic, which Windows has; on Linux IPA's, made with the same metrics.
#include <QString>

inline QString CanvasFontFamily() {
#ifdef _WIN32
    return QStringLiteral("MS PGothic");
#else
    return QStringLiteral("IPAPGothic");
#endif
}
