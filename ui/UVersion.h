#pragma once
// The version window of Help > Version: the program's name, version and
// icon.
#include "platform/Forms.h"
#include "platform/Panel.h"
#include "platform/Picture.h"
#include "platform/StdCtrls.h"

class TForm4 : public TForm {
public:
    TForm4();

    TBitBtn* BitBtn1;
    TPanel* Panel1;
    TLabel* Label1;
    TLabel* Label2;
    TPictureImage* Image1;
};

extern TForm4* Form4;
