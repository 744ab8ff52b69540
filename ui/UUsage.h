#pragma once
// The usage window of Help > Usage.
#include "platform/Forms.h"

class TForm5 : public TForm {
public:
    TForm5();
};

extern TForm5* Form5;
