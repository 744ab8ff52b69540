#pragma once
// The timer interval dialog of Set > Timer.
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

class TForm3 : public TForm {
public:
    TForm3();

    TLabel* Label1;
    TEdit* Edit1;
    TBitBtn* BitBtn1;
    TBitBtn* BitBtn2;
};

extern TForm3* Form3;
