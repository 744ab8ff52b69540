// The page's way into the machine, the tape picture and the program-file
// codecs: a few C functions over one machine, with bytes passed through one
// input and one output buffer in the module's memory. The page holds no
// logic of the machine; it hands over text and draws what comes back.
#include "machine/Machine.h"
#include "view/TapePicture.h"
#include "web/core/BoxRows.h"
#include "web/core/DeviceOps.h"
#include "web/core/ProgramBytes.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#define QT_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

TMachine Machine;
std::string Input;
std::string Output;
std::vector<std::int32_t> Records;
TCanvasOps Ops;

// The machine as the picture shows it. An overflowing step changes the
// machine but is not drawn (the window shows the step before it), so the
// picture and its reading then come from a replay up to that step; else
// they come from the machine itself.
TMachine RunStart;
TMachine Replayed;
bool ShowsReplay = false;

const TMachine& Shown() {
    return ShowsReplay ? Replayed : Machine;
}

// The last run's figures, read by the page after qt_run.
struct TRunFigures {
    std::int32_t Steps = 0;
    std::int32_t Scroll = 0;
    std::int32_t MovedRight = 0;
} Figures;

} // namespace

// Room for Size bytes of input; the page writes them there.
QT_EXPORT(qt_input) char* qt_input(std::int32_t Size) {
    Input.assign(static_cast<std::size_t>(Size < 0 ? 0 : Size), '\0');
    return Input.data();
}

QT_EXPORT(qt_output) const char* qt_output() {
    return Output.data();
}
QT_EXPORT(qt_output_size) std::int32_t qt_output_size() {
    return static_cast<std::int32_t>(Output.size());
}

QT_EXPORT(qt_records) const std::int32_t* qt_records() {
    return Records.data();
}
QT_EXPORT(qt_record_count) std::int32_t qt_record_count() {
    return static_cast<std::int32_t>(Records.size() / DeviceRecordSize);
}

// Start's reading of the program box: the input is its text, lines separated
// by "\n". 1 when the machine took it; 0 with the parser's message in the
// output; 2 with the reason in the output when a line's rows in the window
// cannot be told (the machine is left as it was).
QT_EXPORT(qt_parse) std::int32_t qt_parse() {
    // The parser refuses MaxCommands lines or more before it reads any.
    const TBoxRows rows = ProgramBoxRows(Input, TMachine::MaxCommands);
    if (rows.UnsureLine != 0) {
        Output = rows.Refusal;
        return 2;
    }
    AnsiString message;
    const bool ok = Machine.ParseProgram(rows.Rows, message);
    Output = ok ? std::string() : message;
    return ok ? 1 : 0;
}

// Set > Table: the input is the state, "\n", then the tape box's text, a
// cell a line. 1 when the machine took it; 0 when the tape has too many
// cells; 2 with the reason in the output when a cell's rows in the window
// cannot be told. Nothing changes unless 1.
QT_EXPORT(qt_reset) std::int32_t qt_reset() {
    const std::size_t end = Input.find('\n');
    const std::string_view text(Input);
    const AnsiString state(text.substr(0, end));
    const std::string_view cells =
        end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    const TBoxRows rows = TapeBoxRows(cells, TMachine::MaxCells);
    if (rows.UnsureLine != 0) {
        Output = rows.Refusal;
        return 2;
    }
    if (!Machine.ResetTape(state, rows.Rows))
        return 0;
    ShowsReplay = false;
    return 1;
}

// Up to MaxSteps steps, the scroll position following the head after each
// as the window's does, held within 0 to MaxScroll as its scroll bar holds it. Returns the last step's outcome (soHalt, soContinue
// or soOverflow); qt_run_* give the steps that continued, the position and
// the last direction.
QT_EXPORT(qt_run)
std::int32_t qt_run(std::int32_t MaxSteps, std::int32_t Cols, std::int32_t BoxHeight,
                    std::int32_t Scroll, std::int32_t MaxScroll) {
    Figures = {};
    Figures.Scroll = Scroll;
    RunStart = Machine;
    ShowsReplay = false;
    TStepOutcome outcome = soContinue;
    for (std::int32_t i = 0; i < MaxSteps; ++i) {
        const TStepResult result = Machine.Step();
        outcome = result.Outcome;
        if (outcome != soContinue)
            break;
        ++Figures.Steps;
        Figures.MovedRight = result.MovedRight;
        Figures.Scroll = std::clamp(
            FollowHeadScroll(Machine.HeadPos(), result.MovedRight, Cols, BoxHeight, Figures.Scroll),
            0, std::max(MaxScroll, 0));
    }
    if (outcome == soOverflow) {
        Replayed = RunStart;
        for (std::int32_t i = 0; i < Figures.Steps; ++i)
            Replayed.Step();
        ShowsReplay = true;
    }
    return outcome;
}
QT_EXPORT(qt_run_steps) std::int32_t qt_run_steps() {
    return Figures.Steps;
}
QT_EXPORT(qt_run_scroll) std::int32_t qt_run_scroll() {
    return Figures.Scroll;
}
QT_EXPORT(qt_run_moved_right) std::int32_t qt_run_moved_right() {
    return Figures.MovedRight;
}

// The machine as the picture shows it (see Shown).
QT_EXPORT(qt_state) std::int32_t qt_state() {
    Output = Shown().State();
    return static_cast<std::int32_t>(Output.size());
}
QT_EXPORT(qt_head) std::int32_t qt_head() {
    return Shown().HeadPos();
}
QT_EXPORT(qt_tape_length) std::int32_t qt_tape_length() {
    return Shown().TapeLength();
}
// The cells 0 to TapeLength - 1, each followed by "\n".
QT_EXPORT(qt_tape) std::int32_t qt_tape() {
    Output.clear();
    for (int i = 0; i < Shown().TapeLength(); ++i) {
        Output += Shown().Tape(i);
        Output += '\n';
    }
    return static_cast<std::int32_t>(Output.size());
}

// The full paint after a new tape (Step = 0) or the step display (Step = 1)
// on a surface of Width x Height logical pixels, as device records at Ratio
// (records and texts through qt_records and qt_output). Returns the
// surface's height, which a full paint may grow.
QT_EXPORT(qt_compose)
std::int32_t qt_compose(std::int32_t Step, std::int32_t Width, std::int32_t Height, double Ratio) {
    std::int32_t height = Height;
    if (Step) {
        ComposeStepDisplay(Shown(), Width, Height, Ops);
    } else {
        TFullPaint paint = ComposeFullPaint(Shown(), Width, Height);
        height = paint.Height;
        Ops = std::move(paint.Ops);
    }
    ToDeviceRecords(Ops, TDeviceScale(Ratio), Records, Output);
    return height;
}

// Load's reading of a file's bytes (the input): 1 with the box's text in the
// output and the format through qt_format; 0 with the reason in the output.
QT_EXPORT(qt_decode) std::int32_t qt_decode() {
    return DecodeForBox(Input, Output) ? 1 : 0;
}
// What Load changed, for the status bar, e.g. "line breaks unified to CR LF".
QT_EXPORT(qt_decode_changes) std::int32_t qt_decode_changes() {
    Output = LastLoadChanges();
    return static_cast<std::int32_t>(Output.size());
}
// Save's bytes of the box's text (the input) in the format Format names; the
// format actually written comes back (see ProgramBytes.h).
QT_EXPORT(qt_encode) std::int32_t qt_encode(std::int32_t Format) {
    return EncodeForSave(Input, Format, Output);
}

QT_EXPORT(qt_loaded_format) std::int32_t qt_loaded_format() {
    return LoadedFormatCode();
}
QT_EXPORT(qt_new_format) std::int32_t qt_new_format() {
    return NewFormatCode();
}
