#pragma once
// The version window of Help > Version.
#include "platform/Forms.h"

class TForm4 : public TForm {
public:
    TForm4();
};

extern TForm4* Form4;
