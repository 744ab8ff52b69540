#pragma once
// Program files: the program box's text as plain text, on the platform's
// strings and files (the rules themselves are ProgramText.h's). A file is read in the
// encoding its byte-order mark names (UTF-8, UTF-16 LE or BE); without a mark
// it is UTF-8 when its bytes are, and CP932 otherwise. It is written back the
// way it was read: the same encoding, mark and line breaks, so that a save
// without changes gives the same bytes. A file that a save could not give
// back as it was is refused, unless Load can say what it changed: lines that
// end in more than one way are unified, and the second codes of characters
// that CP932 has twice are read as their characters.
#include "files/ProgramText.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct TProgramText {
    QString Text; // lines separated by "\n", no mark
    TFileFormat Format;
    TLoadChanges Changes;
};

// The changes for the status bar, e.g. "line breaks unified to CR LF";
// empty when there are none.
QString DescribeChanges(const TLoadChanges& Changes, const TFileFormat& Format);

// Why the program box cannot hold Text (lines separated by "\n"): more
// lines, or a longer line, than it holds; empty when it can.
QString ProgramTextRefusal(const QString& Text);

// Every CR LF, lone CR and lone LF becomes one "\n".
QString NormaliseLineBreaks(const QString& Text);

// A file's whole contents to the box's text, the file's format and what
// reading changed; nothing, with the reason in Refusal naming the first line
// at fault, when the file is no text: bytes that are no character in its
// encoding, UTF-16 without a mark, a character that the box would turn into
// a line break (U+2028, U+2029, U+FDD0, U+FDD1), or more than the box holds
// (ProgramTextRefusal).
std::optional<TProgramText> DecodeProgram(std::string_view Bytes, QString& Refusal);

// The box's text to a file's whole contents in exactly Format: the mark, then
// the lines with Format's line break between them and none after the last.
// Characters that the encoding cannot hold become "?".
std::string EncodeProgram(const QString& Text, const TFileFormat& Format);

// What a save of Text writes when Format is the box's, and into Format the
// format it is written in: Format itself when Load reads those bytes back as
// Text, else UTF-8 with its mark, so that no character is ever replaced.
std::string SavedBytes(const QString& Text, TFileFormat& Format);
std::int64_t SavedSize(const QString& Text, TFileFormat Format);

// Reads and decodes the file at Path. Raises EFOpenError naming the full path
// and the reason when it cannot be opened or read, when it is no regular file
// (a folder, a device, a pipe), when it is larger than MaxProgramFileSize or
// when DecodeProgram refuses it. Never waits for a writer, nor reads without
// end.
TProgramText LoadProgramFile(const QString& Path);

// Writes SavedBytes(Text, Format) to Path and returns the format written.
// The old contents are replaced only once the new ones are wholly written,
// so a failed save leaves the file as it was. Raises EFCreateError naming
// the full path and the system's reason, or, writing nothing, the reason why
// Load would refuse the file: larger than MaxProgramFileSize, or more than
// the box holds.
TFileFormat SaveProgramFile(const QString& Path, const QString& Text, TFileFormat Format);
