// Dialog commands, filled in by the dialog work.
#include "ui/UQuintape.h"

void TForm1::Table1Click(TObject*) {}

void TForm1::Version1Click(TObject*) {}

void TForm1::Usage1Click(TObject*) {}
