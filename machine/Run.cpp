#include "machine/Run.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

constexpr std::uint64_t SplitMix(std::uint64_t X) {
    X += 0x9e3779b97f4a7c15u;
    X = (X ^ (X >> 30)) * 0xbf58476d1ce4e5b9u;
    X = (X ^ (X >> 27)) * 0x94d049bb133111ebu;
    return X ^ (X >> 31);
}

// The tape's hash is the sum of each cell's code times the cell's own random
// odd key, so that a step changes it by one product.
constexpr std::array<std::uint64_t, TMachine::MaxCells> CellKeys = [] {
    std::array<std::uint64_t, TMachine::MaxCells> keys{};
    for (int i = 0; i < TMachine::MaxCells; ++i)
        keys[i] = SplitMix(static_cast<std::uint64_t>(i)) | 1;
    return keys;
}();

std::uint64_t TapeHash(const std::uint16_t* Cells) {
    std::uint64_t hash = 0;
    for (int i = 0; i < TMachine::MaxCells; ++i)
        hash += CellKeys[i] * Cells[i];
    return hash;
}

bool SameConfiguration(const TMachine& Machine, const TMachine::TSnapshot& Saved) {
    return Machine.HeadPos() == Saved.Head && Machine.StateCode() == Saved.State &&
           std::equal(Saved.Cells, Saved.Cells + TMachine::MaxCells, Machine.CellCodes());
}

bool SameConfiguration(const TMachine& A, const TMachine& B) {
    return A.HeadPos() == B.HeadPos() && A.StateCode() == B.StateCode() &&
           std::equal(A.CellCodes(), A.CellCodes() + TMachine::MaxCells, B.CellCodes());
}

// Brent's cycle finding over the run's configurations: one configuration is
// kept, and replaced by the current one after 1, 2, 4, 8, ... steps; once it
// lies on the cycle and the distance is at least the cycle's length, the
// current configuration meets it. Per step that costs a hash update and a
// comparison of three numbers; the cells are compared only when the hashes
// agree.
class TLoopFinder {
public:
    explicit TLoopFinder(const TMachine& Machine) : FHash(TapeHash(Machine.CellCodes())) {
        Machine.Save(FStart);
        Keep(Machine, 0);
    }

    // Before and after a step that wrote New over Old in Cell.
    void Wrote(int Cell, std::uint16_t Old, std::uint16_t New) {
        FHash += CellKeys[Cell] * (static_cast<std::uint64_t>(New) - Old);
    }

    // Whether the configuration after Step steps is the kept one; gives the
    // cycle's length.
    bool CameBack(const TMachine& Machine, std::int64_t Step, std::int64_t& Length) {
        if (FHash == FKeptHash && SameConfiguration(Machine, FKept)) {
            Length = Step - FKeptStep;
            return true;
        }
        if (Step - FKeptStep == FPower) {
            Keep(Machine, Step);
            FPower *= 2;
        }
        return false;
    }

    // The first step whose configuration comes back Length steps later:
    // two copies of the machine from the start, Length steps apart, step
    // together until they agree.
    std::int64_t CycleStart(const TMachine& Machine, std::int64_t Length) const {
        auto early = std::make_unique<TMachine>(Machine);
        early->Restore(FStart);
        auto late = std::make_unique<TMachine>(*early);
        for (std::int64_t i = 0; i < Length; ++i)
            late->Step();
        std::int64_t start = 0;
        while (!SameConfiguration(*early, *late)) {
            early->Step();
            late->Step();
            ++start;
        }
        return start;
    }

private:
    void Keep(const TMachine& Machine, std::int64_t Step) {
        Machine.Save(FKept);
        FKeptHash = FHash;
        FKeptStep = Step;
    }

    std::uint64_t FHash;
    TMachine::TSnapshot FStart, FKept;
    std::uint64_t FKeptHash = 0;
    std::int64_t FKeptStep = 0;
    std::int64_t FPower = 1;
};

} // namespace

TRunResult RunMachine(TMachine& Machine, const TRunLimits& Limits, const TStepObserver& Observer) {
    TRunResult result;
    TStepTrace trace;
    std::unique_ptr<TLoopFinder> loops;
    if (Limits.DetectLoops)
        loops = std::make_unique<TLoopFinder>(Machine);
    while (result.Steps < Limits.MaxSteps) {
        const int cell = Machine.HeadPos();
        const std::uint16_t before = Machine.CellCodes()[cell];
        if (Observer) {
            trace.Number = result.Steps + 1;
            trace.State = Machine.State();
            trace.Cell = cell;
            trace.Read = ReadSymbol(Machine.Tape(cell));
        }
        if (Limits.Poll && (result.Steps & 0xFFFF) == 0)
            Limits.Poll();
        const TStepResult step = Machine.Step();
        if (step.Outcome == soHalt)
            return result;
        ++result.Steps;
        result.LastMovedRight = step.MovedRight;
        if (Observer) {
            trace.Written = ReadSymbol(Machine.Tape(cell));
            trace.NewState = Machine.State();
            trace.MovedRight = step.MovedRight;
            trace.Outcome = step.Outcome;
            Observer(Machine, trace);
        }
        if (const auto end = RunEndAfter(step.Outcome)) {
            result.End = *end;
            return result;
        }
        if (loops) {
            loops->Wrote(cell, before, Machine.CellCodes()[cell]);
            std::int64_t length = 0;
            if (loops->CameBack(Machine, result.Steps, length)) {
                result.End = TRunEnd::Loops;
                result.CycleLength = length;
                result.CycleStart = loops->CycleStart(Machine, length);
                return result;
            }
        }
    }
    // A machine with no instruction for its next step has halted all the same.
    if (Machine.FindCommand(Machine.State(), ReadSymbol(Machine.Tape(Machine.HeadPos()))) >= 0)
        result.End = TRunEnd::StepLimit;
    return result;
}
