#pragma once
// Program files: the program box's text as plain text with CR LF between its
// lines. The encoding is told by a byte-order mark (UTF-8, UTF-16 LE or BE);
// a file without one is CP932, and CP932 is written without a mark.
#include "machine/AnsiCodec.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The largest program file that Load takes. 600 lines of short fields are a
// few kilobytes; this leaves room for comments of any sensible length, and
// keeps the box from taking a file that it would lay out for minutes.
constexpr std::int64_t MaxProgramFileSize = 4 * 1024 * 1024;

struct TProgramText {
    QString Text; // lines separated by "\n", no mark
    TTextEncoding Encoding;
};

// The encoding that Bytes announce by their mark, and the mark's length in
// bytes (0 and Ansi when there is none).
TTextEncoding DetectEncoding(std::string_view Bytes, std::size_t& MarkLength);

// The mark written in front of a file in Encoding (empty for Ansi).
std::string_view ByteOrderMark(TTextEncoding Encoding);

// Every CR LF, lone CR and lone LF becomes one "\n".
QString NormaliseLineBreaks(const QString& Text);

// A file's whole contents to the box's text. Never fails: invalid sequences
// become U+FFFD.
TProgramText DecodeProgram(std::string_view Bytes);

// The box's text to a file's whole contents: the mark, then the lines with
// CR LF between them and none after the last. Characters that the encoding
// cannot hold become "?".
std::string EncodeProgram(const QString& Text, TTextEncoding Encoding);

// Reads and decodes the file at Path. Raises EFOpenError naming the full path
// and the reason when it cannot be opened or read, when it is no regular file
// (a folder, a device, a pipe) or when it is larger than MaxProgramFileSize.
// Never waits for a writer, nor reads without end.
TProgramText LoadProgramFile(const QString& Path);

// Writes Text to Path in Encoding. The old contents are replaced only once
// the new ones are wholly written, so a failed save leaves the file as it
// was. Raises EFCreateError naming the full path and the system's reason.
void SaveProgramFile(const QString& Path, const QString& Text, TTextEncoding Encoding);
