/*
 * Converts a program between file bytes and the box's UTF-8 text, with formats passed as single
 * integers. A successful decode stores its format and changes in file-level variables, which the
 * later queries read.
 */
#include "web/core/ProgramBytes.h"

#include "files/ProgramText.h"

namespace {

TFileFormat LastFormat = NewProgramFormat;
TLoadChanges LastChanges;

std::int32_t Code(const TFileFormat& Format) {
    return static_cast<std::int32_t>(Format.Encoding) * 8 + (Format.Mark ? 4 : 0) +
           static_cast<std::int32_t>(Format.LineBreak);
}

// Undoes Code: 21 = 2 * 8 + 4 + 1 gives encoding 2, the mark and line break 1. A code out of range
// gives the new program's format.
TFileFormat FromCode(std::int32_t Code) {
    const int encoding = Code / 8, lineBreak = Code % 4;
    if (Code < 0 || encoding > static_cast<int>(TTextEncoding::Utf16BE) ||
        lineBreak > static_cast<int>(TLineBreak::Cr))
        return NewProgramFormat;
    return {static_cast<TTextEncoding>(encoding), (Code & 4) != 0,
            static_cast<TLineBreak>(lineBreak)};
}

} // namespace

bool DecodeForBox(std::string_view Bytes, std::string& Out) {
    std::string refusal;
    const std::optional<TDecodedProgram> program = DecodeProgramBytes(Bytes, refusal);
    // A refusal leaves the stored format and changes as they were.
    if (!program) {
        Out = refusal;
        return false;
    }
    LastFormat = program->Format;
    LastChanges = program->Changes;
    Out = UnicodeToAnsi(program->Text);
    return true;
}

std::string LastLoadChanges() {
    return DescribeLoadChanges(LastChanges, LastFormat);
}

std::int32_t LoadedFormatCode() {
    return Code(LastFormat);
}

std::int32_t NewFormatCode() {
    return Code(NewProgramFormat);
}

std::int32_t EncodeForSave(std::string_view Text, std::int32_t Format, std::string& Out) {
    TFileFormat format = FromCode(Format);
    // The call may change format, so its code is taken afterwards.
    Out = SavedProgramBytes(AnsiToUnicode(Text), format);
    return Code(format);
}
