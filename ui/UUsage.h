#pragma once
// The usage window of Help > Usage: a read-only text on the Turing machine
// and on how to use the program.
#include "platform/Forms.h"
#include "platform/Memo.h"
#include "platform/Panel.h"

class TForm5 : public TForm {
public:
    TForm5();

    TMemo* Memo1;
    TPanel* Panel1;
    TBitBtn* BitBtn1;
};

extern TForm5* Form5;
