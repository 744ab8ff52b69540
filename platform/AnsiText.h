#pragma once
// Control texts (UTF-16) to and from the program's code page texts.
#include "files/AnsiCodec.h"

#include <QString>

inline AnsiString ToAnsi(const QString& Text) {
    return UnicodeToAnsi(Text.toStdU16String());
}

inline QString FromAnsi(const AnsiString& Text) {
    return QString::fromStdU16String(AnsiToUnicode(Text));
}
