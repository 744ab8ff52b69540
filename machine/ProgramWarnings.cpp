/*
 * Looks for lines that are read otherwise than they may seem, and words a warning for each
 * finding. ProgramWarnings feeds the lines in order to one TProgramReview, which splits them with
 * ReadProgramLine, the machine's own parser, so that both agree on the fields. Comment lines are
 * checked for *state: alone, instructions for their characters and, once all five fields are
 * there, for the rest. The review remembers earlier lines, so their order matters. TWarningList
 * numbers and collects the findings until Take hands them over.
 */
#include "machine/ProgramWarnings.h"

#include "machine/Machine.h"
#include "machine/UnusualCharacters.h"

#include <map>
#include <string_view>
#include <utility>

namespace {

// In the order of the fields array in TProgramReview::Line, which indexes both with the same f.
const char* const FieldNames[] = {"the state", "the symbol read", "the symbol written",
                                  "the new state", "the direction"};

// The result is a view into Text and must not outlive it. The cast to unsigned keeps UTF-8 bytes
// above 127, negative where char is signed, from counting as blanks.
std::string_view Trimmed(std::string_view Text) {
    const auto skippable = [](char C) { return static_cast<unsigned char>(C) <= 32; };
    while (!Text.empty() && skippable(Text.front()))
        Text.remove_prefix(1);
    while (!Text.empty() && skippable(Text.back()))
        Text.remove_suffix(1);
    return Text;
}

bool IsPlainAscii(std::string_view Text) {
    for (const char c : Text)
        if (static_cast<unsigned char>(c) <= 32 || static_cast<unsigned char>(c) >= 127)
            return false;
    return true;
}

class TWarningList {
public:
    explicit TWarningList(const TWarningOptions& Options) : FOptions(Options) {}

    int Number(int Index) const {
        return FOptions.LineNumber ? FOptions.LineNumber(Index) : Index + 1;
    }
    // OtherIndex is the earlier line that the warning refers to; without one, OtherLine is 0.
    void Add(TWarningKind Kind, int Index, AnsiString Detail, int OtherIndex = -1) {
        TProgramWarning warning;
        warning.Kind = Kind;
        warning.Line = Number(Index);
        warning.OtherLine = OtherIndex >= 0 ? Number(OtherIndex) : 0;
        // Must come before Detail is moved from below.
        warning.Text = "line " + std::to_string(warning.Line) + ": " + Detail;
        warning.Detail = std::move(Detail);
        FWarnings.push_back(std::move(warning));
    }
    std::vector<TProgramWarning> Take() { return std::move(FWarnings); }

private:
    const TWarningOptions& FOptions;
    std::vector<TProgramWarning> FWarnings;
};

class TProgramReview {
public:
    explicit TProgramReview(const TWarningOptions& Options) : FOptions(Options), FList(Options) {}

    void Line(int Index, const AnsiString& Text) {
        const TLineReading reading = ReadProgramLine(Text);
        if (reading.Comment) {
            Comment(Index, Text);
            return;
        }
        const TCommand& c = reading.Command;
        const AnsiString* fields[] = {&c.CurrentState, &c.ReadColor, &c.WriteColor, &c.NewState,
                                      &c.Direction};
        bool writtenNamed = false;
        // Runs for lines with too few fields too, since a character that is no plain space may be
        // the cause: with a tab after q0, "q0 1 1 q1 R" has four fields, the first holding both q0
        // and 1. The direction has its own check.
        for (int f = 0; f < reading.Fields && f < 4; ++f) {
            if (!HasUnusualCharacters(*fields[f]))
                continue;
            AnsiString detail = FieldNames[f] + AnsiString(" is ") + DescribeCharacters(*fields[f]);
            if (HasSpaceLikeCharacters(*fields[f]))
                detail += "; only a plain space separates fields";
            FList.Add(TWarningKind::UnusualCharacter, Index, std::move(detail));
            // Field 2 is the symbol written; once it is reported here, the check for long symbols
            // below leaves it alone.
            writtenNamed = writtenNamed || f == 2;
        }
        if (reading.Fields < 5)
            return;
        Direction(Index, c.Direction);
        Rest(Index, reading.Rest);
        Duplicate(Index, c);
        // CharacterCount and not size(), which counts bytes: U+3042 alone has three in UTF-8.
        if (FOptions.OneCharacterCells && !writtenNamed && c.WriteColor != "B" &&
            CharacterCount(c.WriteColor) > 1)
            FList.Add(TWarningKind::LongWrittenSymbol, Index,
                      "writes " + DescribeCharacters(c.WriteColor) + ", a symbol of " +
                          std::to_string(CharacterCount(c.WriteColor)) +
                          " characters, into one cell, where the tapes hold one character a cell");
    }

    std::vector<TProgramWarning> Take() { return FList.Take(); }

private:
    void Comment(int Index, const AnsiString& Text) {
        const std::string_view key = "*state:";
        if (std::string_view(Text).substr(0, key.size()) != key)
            return;
        const AnsiString state(Trimmed(std::string_view(Text).substr(key.size())));
        const int previous = FStateLine;
        // State and line are replaced even when the state is the same, so each *state: line is
        // compared with the one just before it: q0, q1, q1 warns once, q0, q1, q0 twice.
        const AnsiString previousState = std::exchange(FState, state);
        FStateLine = Index;
        if (previous >= 0 && state != previousState) {
            FList.Add(TWarningKind::SecondState, Index,
                      "a second *state: line, " + DescribeCharacters(state) + " (line " +
                          std::to_string(FList.Number(previous)) + " has " +
                          DescribeCharacters(previousState) +
                          "): a *tape: line starts from the last *state: line above it, or from "
                          "the first when none is above it",
                      previous);
        }
    }

    // TMachine::Compile compares the direction with "R" alone, so anything else, even a small r,
    // moves left. The program still loads, and this warning is what tells the user.
    void Direction(int Index, const AnsiString& Direction) {
        if (Direction == "R" || Direction == "L")
            return;
        const AnsiString detail = IsPlainAscii(Direction)
                                      ? "the direction is " + Direction + ", not R or L"
                                      : "the direction is " + DescribeCharacters(Direction, true);
        FList.Add(TWarningKind::Direction, Index, detail + "; it moves left");
    }

    // Rest may be nothing but trailing blanks, which are trimmed away and give no warning.
    void Rest(int Index, const AnsiString& Rest) {
        const std::string_view words = Trimmed(Rest);
        if (!words.empty())
            FList.Add(TWarningKind::ExtraFields, Index,
                      "more than five fields; what follows the direction is ignored: " +
                          DescribeCharacters(words));
    }

    void Duplicate(int Index, const TCommand& Command) {
        const auto [first, inserted] =
            FFirst.try_emplace(std::make_pair(Command.CurrentState, Command.ReadColor), Index);
        if (inserted)
            return;
        FList.Add(TWarningKind::DuplicateInstruction, Index,
                  "a second instruction for state " + DescribeCharacters(Command.CurrentState) +
                      " reading " + DescribeCharacters(Command.ReadColor) + "; the one on line " +
                      std::to_string(FList.Number(first->second)) + " comes first and wins",
                  first->second);
    }

    const TWarningOptions& FOptions;
    TWarningList FList;
    // From state and symbol read to the index of the first complete instruction with them.
    std::map<std::pair<AnsiString, AnsiString>, int> FFirst;
    // Index of the latest *state: line, or -1 before the first; FState has its text.
    int FStateLine = -1;
    AnsiString FState;
};

} // namespace

std::vector<TProgramWarning> ProgramWarnings(const std::vector<AnsiString>& Lines,
                                             const TWarningOptions& Options) {
    // One review for the whole program, as repeats and second states show only across lines.
    TProgramReview review(Options);
    for (std::size_t i = 0; i < Lines.size(); ++i)
        review.Line(static_cast<int>(i), Lines[i]);
    return review.Take();
}

// Line is a number as shown, after any LineNumber mapping, not an index. Gives the first warning
// about characters on that line and passes over other kinds; null when there is none. The pointer
// is into Warnings and lasts only while that vector is unchanged.
const TProgramWarning* WarningForLine(const std::vector<TProgramWarning>& Warnings, int Line) {
    for (const TProgramWarning& warning : Warnings)
        if (warning.Line == Line && warning.Kind == TWarningKind::UnusualCharacter)
            return &warning;
    return nullptr;
}
