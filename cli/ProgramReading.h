#pragma once
// A program file as the window would take it: read by Load, put into the
// program box, whose rows go to the parser; and the checks its comments ask
// for (*state:, *tape:, *result: lines).
#include "machine/AnsiString.h"
#include "platform/Memo.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>


// One *tape: line and what its run is to give.
struct TTapeCheck {
    int Line = 0; // of the *tape: line in the file, from 1
    QString Tape; // one symbol a character
    bool HasResult = false;
    QString Result; // the *result: line that follows it
    bool HasState = false;
    QString State; // the *state: line before it (or else the first one after)
};

// A comment line that looks like a check line but is not one, as "* tape:"
// or "*State:".
struct TLookAlike {
    int Line = 0;
    QString Text; // the line
    QString Key;  // what it means: "*tape:", "*state:" or "*result:"
};

struct TProgramFile {
    QString Path;
    bool Readable = false;
    QString Refusal; // why Load refuses the file, as its error box says
    // The rows the box hands to the parser, at most as many as the parser
    // reads, and for each the file's line it comes from (from 1).
    std::vector<AnsiString> Rows;
    std::vector<int> RowLines;
    std::vector<TTapeCheck> Tapes;
    std::vector<TLookAlike> LookAlikes;
    QStringList Lines;             // the file's lines
    bool LineBreaksUnified = false; // the file ended its lines in more than one way
};

// Reads program files as a program box of the window's size and font lays
// them out. Made where widgets may be (it asks a box that is never shown
// for its shape), it may then read on any thread.
class TProgramReader {
public:
    TProgramReader();
    ~TProgramReader();

    TProgramFile Read(const QString& Path) const;
    // The rows of a text (lines separated by "\n") as the box shows them.
    void SplitRows(const QString& Text, TProgramFile& File) const;

private:
    TRowShape FShape;
};

// The cells of a tape written one symbol a character.
std::vector<AnsiString> TapeCells(const QString& Tape);

// Where a faulty row's file line, or a line before it, is wider than the
// box: "line N is wider than the program box and wraps"; else empty. Row is
// counted from 1, as the parser's message counts it.
QString WrapNote(const TProgramFile& File, int Row);
