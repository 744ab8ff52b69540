#pragma once
// Load's and Save's bytes for the page, through the program-file rules that
// the window and the command use; the box's text is UTF-8 on this side.
#include <cstdint>
#include <string>
#include <string_view>

// A file's bytes to the box's text (UTF-8, lines separated by "\n"), or
// false with Load's reason. The file's format is kept for the next save.
bool DecodeForBox(std::string_view Bytes, std::string& Out);
// What the last successful decode changed, for the status bar; empty when
// nothing.
std::string LastLoadChanges();

// The formats as the page names them: encoding * 8 + mark * 4 + line break,
// with the encodings and line breaks in the order of TTextEncoding and
// TLineBreak. NewFormatCode is a new program's.
std::int32_t LoadedFormatCode();
std::int32_t NewFormatCode();

// The bytes a save of Text (UTF-8) writes in Format, into Out; returns the
// format written, which is UTF-8 with its mark when Format could not give
// the text back.
std::int32_t EncodeForSave(std::string_view Text, std::int32_t Format, std::string& Out);
