#pragma once
// The reading and writing of program files on bytes and UTF-16 alone, with
// no platform strings, so that every front end (the window, the command, the
// web page) loads, refuses and saves a file the same way. The rules are
// those of ProgramFile.h, which puts them onto the platform's strings and
// files; messages here are UTF-8.
#include "files/AnsiCodec.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The largest program file that Load takes, and the most the program box
// holds: 600 lines of short fields are a few kilobytes; this leaves room for
// comments of any sensible length, and keeps the box from taking a file that
// it would lay out for minutes.
constexpr std::int64_t MaxProgramFileSize = 4 * 1024 * 1024;

// The most lines, and the longest line, that the program box holds. The box
// lays out a line without spaces in a time that grows with the square of its
// length, and builds its document at some microseconds a line: beyond these,
// a load, a paste or a keystroke would keep the window from answering for
// more than a second. A program has at most 599 rows of the box, and a line
// of 8,192 characters already wraps into more.
constexpr std::ptrdiff_t MaxProgramLines = 20000;
constexpr std::ptrdiff_t MaxProgramLineLength = 8192;

enum class TLineBreak { CrLf, Lf, Cr };

// How a program file is written.
struct TFileFormat {
    TTextEncoding Encoding = TTextEncoding::Cp932;
    bool Mark = false; // a byte-order mark in front (always for UTF-16)
    TLineBreak LineBreak = TLineBreak::CrLf;
    bool operator==(const TFileFormat&) const = default;
};

// A new program's: CP932 without a mark, CR LF, as the older Windows
// systems wrote; a file of ASCII alone is taken the same way.
constexpr TFileFormat NewProgramFormat{};

// What Load changed in reading a file, so that a save writes it otherwise
// than it was.
struct TLoadChanges {
    bool LineBreaksUnified = false; // to the format's line break
    bool SecondCodes = false;       // written back as the codes Windows writes
    bool Any() const { return LineBreaksUnified || SecondCodes; }
};

struct TDecodedProgram {
    std::u16string Text; // lines separated by "\n", no mark
    TFileFormat Format;
    TLoadChanges Changes;
};

// The changes for the status bar, e.g. "line breaks unified to CR LF";
// empty when there are none.
std::string DescribeLoadChanges(const TLoadChanges& Changes, const TFileFormat& Format);

// Why the program box cannot hold Text (lines separated by "\n"): more
// lines, or a longer line, than it holds; empty when it can.
std::string ProgramTextRefusalOf(std::u16string_view Text);

// The encoding that Bytes announce by their mark, and the mark's length in
// bytes (0 and CP932 when there is none).
TTextEncoding DetectEncoding(std::string_view Bytes, std::size_t& MarkLength);

// The mark written in front of a file in Encoding (empty for CP932).
std::string_view ByteOrderMark(TTextEncoding Encoding);

// Every CR LF, lone CR and lone LF becomes one "\n".
std::u16string NormaliseLineBreaksOf(std::u16string_view Text);

// A file's whole contents to the box's text, the file's format and what
// reading changed; nothing, with the reason in Refusal naming the first line
// at fault, when the file is no text: bytes that are no character in its
// encoding, UTF-16 without a mark, a character that the box would turn into
// a line break (U+2028, U+2029, U+FDD0, U+FDD1), or more than the box holds
// (ProgramTextRefusalOf).
std::optional<TDecodedProgram> DecodeProgramBytes(std::string_view Bytes, std::string& Refusal);

// The box's text to a file's whole contents in exactly Format: the mark, then
// the lines with Format's line break between them and none after the last.
// Characters that the encoding cannot hold become "?".
std::string EncodeProgramText(std::u16string_view Text, const TFileFormat& Format);

// What a save of Text writes when Format is the box's, and into Format the
// format it is written in: Format itself when Load reads those bytes back as
// Text, else UTF-8 with its mark, so that no character is ever replaced.
std::string SavedProgramBytes(std::u16string_view Text, TFileFormat& Format);
