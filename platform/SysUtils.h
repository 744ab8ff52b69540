#pragma once
// Converting the interval text to a number, and splitting a file path into
// its folder and its name.
#include "machine/AnsiString.h"

#include <QString>
#include <cstdint>

// A text to a signed 32-bit integer: optional leading spaces, an optional
// sign, then decimal digits, or hexadecimal digits behind "$", "x", "X", "0x"
// or "0X". Anything else raises EConvertError.
int32_t StrToInt(const QString& Text);

// The directory part of a path, up to and including its last separator.
AnsiString ExtractFilePath(const AnsiString& Path);
// The part of a path after its last separator.
AnsiString ExtractFileName(const AnsiString& Path);
