#include "machine/Machine.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace {

const AnsiString BlankSymbol = "B";

bool IsSkippable(char C) {
    return static_cast<unsigned char>(C) <= 32;
}

// Cuts the next field off the front of Text, with the space that ends it.
// A field ends at a code-32 space only; tabs and other control bytes inside
// it belong to it, and bytes above 127 (the bytes of a UTF-8 character) are
// ordinary field bytes.
bool TakeField(std::string_view& Text, AnsiString& Field) {
    size_t start = 0;
    while (start < Text.size() && IsSkippable(Text[start]))
        ++start;
    if (start == Text.size())
        return false;
    size_t space = Text.find(' ', start);
    if (space == std::string_view::npos)
        return false;
    Field.assign(Text.substr(start, space - start));
    Text.remove_prefix(space + 1);
    return true;
}

// FNV-1a over the state, a separator no field holds (a space), and the symbol.
std::uint32_t KeyHash(const AnsiString& State, const AnsiString& Read) {
    std::uint32_t hash = 2166136261u;
    const auto mix = [&hash](unsigned char C) { hash = (hash ^ C) * 16777619u; };
    for (char c : State)
        mix(static_cast<unsigned char>(c));
    mix(' ');
    for (char c : Read)
        mix(static_cast<unsigned char>(c));
    return hash;
}

} // namespace

TLineReading ReadProgramLine(const AnsiString& Line) {
    TLineReading reading;
    const std::string padded = Line + "  ";
    if (padded[0] == '*') {
        reading.Comment = true;
        return reading;
    }
    std::string_view rest = padded;
    TCommand& c = reading.Command;
    for (AnsiString* field : {&c.CurrentState, &c.ReadColor, &c.WriteColor, &c.NewState,
                              &c.Direction}) {
        if (!TakeField(rest, *field))
            return reading;
        ++reading.Fields;
    }
    // Without the two spaces that were appended, so far as they are left.
    rest.remove_suffix(std::min<size_t>(rest.size(), 2));
    reading.Rest.assign(rest);
    return reading;
}

// Slots are entered from the top, and a state and symbol already there keep
// their earlier slot: the index gives what the search from the top would.
void TMachine::BuildIndex() {
    for (int i = 0; i < IndexSize; ++i) {
        FIndexSlot[i] = -1;
        FIndexHash[i] = 0; // so that a copy of the machine copies no indeterminate value
    }
    for (int slot = 0; slot < FCommandCount; ++slot) {
        const TCommand& command = FCommands[slot];
        // An empty symbol is never read, so an emptied slot never matches.
        if (command.ReadColor.empty())
            continue;
        const std::uint32_t hash = KeyHash(command.CurrentState, command.ReadColor);
        for (std::uint32_t place = hash & (IndexSize - 1);; place = (place + 1) & (IndexSize - 1)) {
            const int held = FIndexSlot[place];
            if (held < 0) {
                FIndexSlot[place] = static_cast<std::int16_t>(slot);
                FIndexHash[place] = hash;
                break;
            }
            if (FIndexHash[place] == hash && FCommands[held].CurrentState == command.CurrentState &&
                FCommands[held].ReadColor == command.ReadColor)
                break;
        }
    }
}

int TMachine::FindCommand(const AnsiString& State, const AnsiString& Read) const {
    // A step never reads an empty symbol; only emptied slots have one, and
    // they are not in the index.
    if (Read.empty()) {
        for (int slot = 0; slot < FCommandCount; ++slot)
            if (FCommands[slot].CurrentState == State && FCommands[slot].ReadColor.empty())
                return slot;
        return -1;
    }
    const std::uint32_t hash = KeyHash(State, Read);
    for (std::uint32_t place = hash & (IndexSize - 1);; place = (place + 1) & (IndexSize - 1)) {
        const int held = FIndexSlot[place];
        if (held < 0)
            return -1;
        if (FIndexHash[place] == hash && FCommands[held].CurrentState == State &&
            FCommands[held].ReadColor == Read)
            return held;
    }
}

bool TMachine::ParseProgram(const std::vector<AnsiString>& Lines, AnsiString& Message) {
    const int n = static_cast<int>(Lines.size());
    if (Lines.size() >= static_cast<size_t>(MaxCommands)) {
        // Misspelt on purpose: the program's message since its first
        // version, word for word, which teachers' notes and graders match.
        // Do not correct it.
        Message = "Gragram Length Too Large!!";
        return false;
    }
    // Parse into a fresh table, so that a faulty program leaves the running
    // one whole.
    std::vector<TCommand> parsed(n);
    for (int i = 0; i < n; ++i) {
        TLineReading reading = ReadProgramLine(Lines[i]);
        if (!reading.Comment && reading.Fields < 5) {
            Message = "Error in Line " + std::to_string(i + 1);
            return false;
        }
        parsed[i] = std::move(reading.Command);
    }
    for (int i = 0; i < n; ++i)
        FCommands[i] = std::move(parsed[i]);
    FCommandCount = n;
    BuildIndex();
    return true;
}

TStepResult TMachine::Step() {
    AnsiString& cell = FTape[FHeadPos];
    const AnsiString& read = cell.empty() ? BlankSymbol : cell;

    const int slot = FindCommand(FState, read);
    if (slot < 0)
        return {soHalt, false};
    const TCommand* command = &FCommands[slot];

    if (command->WriteColor == BlankSymbol)
        cell.clear();
    else
        cell = command->WriteColor;
    // A cell that has been written is on the tape, even on a tape that was
    // empty at its reset.
    if (FHeadPos >= FTapeLength)
        FTapeLength = FHeadPos + 1;

    FState = command->NewState;

    const bool movedRight = command->Direction == "R";
    if (movedRight ? FHeadPos == MaxCells - 1 : FHeadPos == 0)
        return {soOverflow, movedRight}; // the head stays on the tape
    FHeadPos += movedRight ? 1 : -1;

    if (FHeadPos >= FTapeLength)
        ++FTapeLength;
    if (FTapeLength >= MaxCells)
        return {soOverflow, movedRight};
    return {soContinue, movedRight};
}

bool TMachine::ResetTape(const AnsiString& NewState, const std::vector<AnsiString>& Lines) {
    if (Lines.size() >= static_cast<size_t>(MaxCells))
        return false;
    FState = NewState;
    FHeadPos = 0;
    const int n = static_cast<int>(Lines.size());
    FTapeLength = n;
    for (int i = 0; i < n; ++i)
        FTape[i] = Lines[i];
    for (int i = n; i < MaxCells; ++i)
        if (!FTape[i].empty())
            FTape[i].clear();
    return true;
}
