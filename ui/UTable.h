#pragma once
// The initial tape dialog of Set > Table.
#include "platform/Forms.h"

class TForm2 : public TForm {
public:
    TForm2();
};

extern TForm2* Form2;
