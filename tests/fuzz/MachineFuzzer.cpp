// The machine fed anything: a program, a tape, a run of up to 2,000 steps
// with a new program part-way and a new tape after it. Every result is
// checked against a parser of our own, written differently, and the machine's
// limits are checked after every step.
//
// The input is up to five texts separated by NUL bytes: program, initial
// state, tape, second program, second tape. Programs and tapes are lines
// separated by "\n", as the boxes hand them over.
#include "FuzzCheck.h"
#include "machine/Machine.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int StepsPerPart = 1000;

std::vector<std::string_view> Split(std::string_view Text, char Separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t end = Text.find(Separator);
        parts.push_back(Text.substr(0, end));
        if (end == std::string_view::npos)
            return parts;
        Text.remove_prefix(end + 1);
    }
}

std::vector<AnsiString> Lines(std::string_view Text) {
    std::vector<AnsiString> lines;
    if (Text.empty())
        return lines;
    for (std::string_view line : Split(Text, '\n'))
        lines.emplace_back(line);
    return lines;
}

using TFields = std::array<AnsiString, 5>;

// Five fields, each after a run of bytes 0 to 32 and up to the next space,
// from the line with two spaces appended; nothing when one is missing.
std::optional<TFields> ReferenceFields(const AnsiString& Line) {
    const AnsiString text = Line + "  ";
    TFields fields;
    std::size_t at = 0;
    for (AnsiString& field : fields) {
        while (at < text.size() && static_cast<unsigned char>(text[at]) <= 32)
            ++at;
        std::size_t end = at;
        while (end < text.size() && text[end] != ' ')
            ++end;
        if (at == text.size() || end == text.size())
            return std::nullopt;
        field = text.substr(at, end - at);
        at = end + 1;
    }
    return fields;
}

bool IsComment(const AnsiString& Line) {
    return !Line.empty() && Line[0] == '*';
}

// Copies of the machine's table and tape, kept between runs so that taking
// one allocates nothing once warm: the fuzzer makes thousands a second.
struct TTable {
    int Count = 0;
    std::vector<TFields> Slots = std::vector<TFields>(TMachine::MaxCommands);
    bool operator==(const TTable&) const = default;
};

void Take(const TMachine& M, TTable& Table) {
    Table.Count = M.CommandCount();
    for (int i = 0; i < TMachine::MaxCommands; ++i) {
        const TCommand& c = M.Command(i);
        Table.Slots[i] = {c.CurrentState, c.ReadColor, c.WriteColor, c.NewState, c.Direction};
    }
}

struct TTape {
    AnsiString State;
    int Head = 0, Length = 0;
    std::vector<AnsiString> Cells = std::vector<AnsiString>(TMachine::MaxCells);
    bool operator==(const TTape&) const = default;
};

void Take(const TMachine& M, TTape& Tape) {
    Tape.State = M.State();
    Tape.Head = M.HeadPos();
    Tape.Length = M.TapeLength();
    for (int i = 0; i < TMachine::MaxCells; ++i)
        Tape.Cells[i] = M.Tape(i);
}

struct TSnapshots {
    TTable TableBefore, TableAfter;
    TTape TapeBefore, TapeAfter;
};

TSnapshots& Snapshots() {
    static TSnapshots snapshots;
    return snapshots;
}

void ParseChecked(TMachine& M, const std::vector<AnsiString>& Lines) {
    auto& [before, after, tapeBefore, tapeAfter] = Snapshots();
    Take(M, before);
    Take(M, tapeBefore);
    AnsiString message;
    const bool accepted = M.ParseProgram(Lines, message);
    Take(M, after);
    Take(M, tapeAfter);
    FUZZ_CHECK(tapeAfter == tapeBefore); // the parser never touches the tape

    if (Lines.size() >= static_cast<std::size_t>(TMachine::MaxCommands)) {
        FUZZ_CHECK(!accepted);
        FUZZ_CHECK(message == "Gragram Length Too Large!!");
        FUZZ_CHECK(after == before);
        return;
    }
    std::size_t faulty = Lines.size();
    std::vector<TFields> expected;
    for (std::size_t i = 0; i < Lines.size() && faulty == Lines.size(); ++i) {
        if (IsComment(Lines[i]))
            expected.push_back({});
        else if (const auto fields = ReferenceFields(Lines[i]))
            expected.push_back(*fields);
        else
            faulty = i;
    }
    if (faulty < Lines.size()) {
        FUZZ_CHECK(!accepted);
        FUZZ_CHECK(message == "Error in Line " + std::to_string(faulty + 1));
        FUZZ_CHECK(after == before); // a failed parse keeps the table
        return;
    }
    FUZZ_CHECK(accepted);
    FUZZ_CHECK(after.Count == static_cast<int>(Lines.size()));
    for (std::size_t i = 0; i < TMachine::MaxCommands; ++i)
        FUZZ_CHECK(after.Slots[i] == (i < Lines.size() ? expected[i] : before.Slots[i]));
}

void ResetChecked(TMachine& M, const AnsiString& State, const std::vector<AnsiString>& Cells) {
    auto& [table, tableAfter, before, after] = Snapshots();
    Take(M, table);
    Take(M, before);
    const bool accepted = M.ResetTape(State, Cells);
    Take(M, tableAfter);
    Take(M, after);
    FUZZ_CHECK(tableAfter == table);
    if (Cells.size() >= static_cast<std::size_t>(TMachine::MaxCells)) {
        FUZZ_CHECK(!accepted);
        FUZZ_CHECK(after == before); // a refused tape changes nothing
        return;
    }
    FUZZ_CHECK(accepted);
    FUZZ_CHECK(after.State == State && after.Head == 0);
    FUZZ_CHECK(after.Length == static_cast<int>(Cells.size()));
    for (std::size_t i = 0; i < TMachine::MaxCells; ++i)
        FUZZ_CHECK(after.Cells[i] == (i < Cells.size() ? Cells[i] : AnsiString()));
}

// Steps until the machine halts or Steps have been made; an overflow is no
// end, since Start may be pressed again after it.
void RunChecked(TMachine& M, int Steps) {
    for (int i = 0; i < Steps; ++i) {
        const int head = M.HeadPos(), length = M.TapeLength();
        const AnsiString state = M.State(), cell = M.Tape(head);
        const TStepResult result = M.Step();

        FUZZ_CHECK(M.HeadPos() >= 0 && M.HeadPos() < TMachine::MaxCells);
        FUZZ_CHECK(M.TapeLength() >= 0 && M.TapeLength() <= TMachine::MaxCells);
        FUZZ_CHECK(M.TapeLength() >= length);
        // A step writes the cell under the head only, and that is on the tape.
        FUZZ_CHECK(M.Tape(head).empty() || head < M.TapeLength());
        switch (result.Outcome) {
        case soHalt:
            FUZZ_CHECK(M.HeadPos() == head && M.TapeLength() == length);
            FUZZ_CHECK(M.State() == state && M.Tape(head) == cell);
            return;
        case soContinue:
            FUZZ_CHECK(M.HeadPos() == head + (result.MovedRight ? 1 : -1));
            FUZZ_CHECK(M.TapeLength() > M.HeadPos() && M.TapeLength() < TMachine::MaxCells);
            break;
        case soOverflow:
            FUZZ_CHECK(M.HeadPos() == head || M.TapeLength() == TMachine::MaxCells);
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string_view input(reinterpret_cast<const char*>(Data), Size);
    std::vector<std::string_view> parts = Split(input, '\0');
    parts.resize(5);
    const AnsiString state(parts[1]);

    // One machine, made afresh for each input without a new allocation.
    static TMachine* const machine = new TMachine;
    *machine = TMachine();
    ParseChecked(*machine, Lines(parts[0]));
    ResetChecked(*machine, state, Lines(parts[2]));
    RunChecked(*machine, StepsPerPart);
    ParseChecked(*machine, Lines(parts[3])); // Start again with a new program
    RunChecked(*machine, StepsPerPart);
    ResetChecked(*machine, state, Lines(parts[4]));
    return 0;
}
