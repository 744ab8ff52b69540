#pragma once
// What the tape picture shows, kept beside the picture so that it can be read
// out (to a screen reader) as it is drawn. The machine itself is no stand-in:
// an overflowing step moves it past the picture, which is not redrawn then.
#include "machine/Machine.h"

#include <array>

class TShownTape {
public:
    // After a full paint: the whole machine.
    void ShowAll(const TMachine& Machine) {
        for (int i = 0; i < TMachine::MaxCells; ++i)
            FCells[i] = Machine.Tape(i);
        Follow(Machine);
    }

    // After a step display: a step writes only the cell the head has just
    // left, so the rest of the copy stays true without being copied again.
    void ShowStep(const TMachine& Machine, bool MovedRight) {
        const int left = Machine.HeadPos() + (MovedRight ? -1 : 1);
        if (left >= 0 && left < TMachine::MaxCells)
            FCells[left] = Machine.Tape(left);
        Follow(Machine);
    }

    const AnsiString& Cell(int Index) const { return FCells[Index]; }
    int Length() const { return FLength; }
    int Head() const { return FHead; }
    const AnsiString& State() const { return FState; }

private:
    void Follow(const TMachine& Machine) {
        FLength = Machine.TapeLength();
        FHead = Machine.HeadPos();
        FState = Machine.State();
    }

    std::array<AnsiString, TMachine::MaxCells> FCells;
    int FLength = 0;
    int FHead = 0;
    AnsiString FState;
};
