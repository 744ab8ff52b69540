#include "machine/Machine.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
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

TMachine::TMachine() {
    Compile();
}

std::uint16_t TMachine::SymbolCode(const AnsiString& Symbol) {
    const auto [place, added] =
        FSymbolCodes.try_emplace(Symbol, static_cast<std::uint16_t>(FSymbols.size()));
    if (added)
        FSymbols.push_back(Symbol);
    return place->second;
}

std::uint16_t TMachine::StateCodeOf(const AnsiString& State) {
    const auto [place, added] =
        FStateCodes.try_emplace(State, static_cast<std::uint16_t>(FStateNames.size()));
    if (added)
        FStateNames.push_back(State);
    return place->second;
}

// Numbers the table's states and symbols and lays out its instructions; the
// cells and the state keep their texts under the new numbers.
void TMachine::Compile() {
    const std::vector<AnsiString> oldSymbols = std::move(FSymbols);
    const AnsiString oldState = FStateNames.empty() ? AnsiString() : FStateNames[FState];
    FSymbols = {AnsiString()};
    FSymbolCodes.clear();
    FSymbolCodes.emplace(AnsiString(), 0);
    FStateNames.clear();
    FStateCodes.clear();

    // An emptied slot (a comment line) reads the empty symbol, which a step
    // never reads, so it is left out.
    const auto live = [this](int Slot) { return !FCommands[Slot].ReadColor.empty(); };
    for (int slot = 0; slot < FCommandCount; ++slot)
        if (live(slot)) {
            StateCodeOf(FCommands[slot].CurrentState);
            SymbolCode(FCommands[slot].ReadColor);
        }
    FRows = static_cast<unsigned>(FStateNames.size());
    FColumns = static_cast<unsigned>(FSymbols.size());
    for (int slot = 0; slot < FCommandCount; ++slot)
        if (live(slot)) {
            if (FCommands[slot].WriteColor != BlankSymbol)
                SymbolCode(FCommands[slot].WriteColor);
            StateCodeOf(FCommands[slot].NewState);
        }
    FTableSymbols = FSymbols.size();
    FTableStates = FStateNames.size();

    FActions.assign(static_cast<std::size_t>(FRows) * FColumns, TAction{});
    for (int slot = 0; slot < FCommandCount; ++slot) {
        if (!live(slot))
            continue;
        const TCommand& command = FCommands[slot];
        TAction action;
        action.Slot = static_cast<std::int16_t>(slot);
        action.Write = command.WriteColor == BlankSymbol ? 0 : FSymbolCodes[command.WriteColor];
        action.NewState = FStateCodes[command.NewState];
        action.Right = command.Direction == "R";
        const std::size_t row = static_cast<std::size_t>(FStateCodes[command.CurrentState]) * FColumns;
        // The earlier slot wins; an empty cell reads as B.
        TAction& place = FActions[row + FSymbolCodes[command.ReadColor]];
        if (place.Slot < 0)
            place = action;
        if (command.ReadColor == BlankSymbol && FActions[row].Slot < 0)
            FActions[row] = action;
    }

    std::vector<std::uint16_t> renumbered(oldSymbols.size());
    for (std::size_t i = 0; i < oldSymbols.size(); ++i)
        renumbered[i] = SymbolCode(oldSymbols[i]);
    for (std::uint16_t& cell : FCells)
        cell = renumbered[cell];
    FState = StateCodeOf(oldState);
}

int TMachine::FindCommand(const AnsiString& State, const AnsiString& Read) const {
    // A step never reads an empty symbol; only emptied slots have one, and
    // they are not in the table.
    if (Read.empty()) {
        for (int slot = 0; slot < FCommandCount; ++slot)
            if (FCommands[slot].CurrentState == State && FCommands[slot].ReadColor.empty())
                return slot;
        return -1;
    }
    const auto state = FStateCodes.find(State);
    const auto symbol = FSymbolCodes.find(Read);
    if (state == FStateCodes.end() || symbol == FSymbolCodes.end() || state->second >= FRows ||
        symbol->second >= FColumns)
        return -1;
    return FActions[static_cast<std::size_t>(state->second) * FColumns + symbol->second].Slot;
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
    Compile();
    return true;
}

TStepResult TMachine::Step() {
    const unsigned read = FCells[FHeadPos];
    if (FState >= FRows || read >= FColumns)
        return {soHalt, false};
    const TAction& action = FActions[FState * FColumns + read];
    if (action.Slot < 0)
        return {soHalt, false};

    FCells[FHeadPos] = action.Write;
    // A cell that has been written is on the tape, even on a tape that was
    // empty at its reset.
    if (FHeadPos >= FTapeLength)
        FTapeLength = FHeadPos + 1;

    FState = action.NewState;

    const bool movedRight = action.Right;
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
    // What the last tape added is forgotten, so that resets do not pile up
    // symbols and states.
    while (FSymbols.size() > FTableSymbols) {
        FSymbolCodes.erase(FSymbols.back());
        FSymbols.pop_back();
    }
    while (FStateNames.size() > FTableStates) {
        FStateCodes.erase(FStateNames.back());
        FStateNames.pop_back();
    }
    FState = StateCodeOf(NewState);
    FHeadPos = 0;
    const int n = static_cast<int>(Lines.size());
    FTapeLength = n;
    for (int i = 0; i < n; ++i)
        FCells[i] = SymbolCode(Lines[i]);
    for (int i = n; i < MaxCells; ++i)
        FCells[i] = 0;
    return true;
}

void TMachine::Save(TSnapshot& Snapshot) const {
    Snapshot.State = FState;
    Snapshot.Head = FHeadPos;
    Snapshot.Length = FTapeLength;
    std::copy(std::begin(FCells), std::end(FCells), Snapshot.Cells);
}

void TMachine::Restore(const TSnapshot& Snapshot) {
    FState = static_cast<std::uint16_t>(Snapshot.State);
    FHeadPos = Snapshot.Head;
    FTapeLength = Snapshot.Length;
    std::copy(std::begin(Snapshot.Cells), std::end(Snapshot.Cells), FCells);
}
