#pragma once
// The initial tape dialog of Set > Table: the state the machine starts in
// and the tape, one cell per line of the tape box.
#include "platform/Forms.h"
#include "platform/Memo.h"
#include "platform/StdCtrls.h"

class TForm2 : public TForm {
public:
    TForm2();

    TLabel* Label1;
    TEdit* Edit1;
    TLabel* Label2;
    TBitBtn* BitBtn1;
    TBitBtn* BitBtn2;
    TMemo* Memo1;
};

extern TForm2* Form2;
