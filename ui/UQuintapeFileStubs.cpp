// File commands, filled in by the program file work.
#include "ui/UQuintape.h"

void TForm1::New1Click(TObject*) {}

void TForm1::Load1Click(TObject*) {}

void TForm1::Save1Click(TObject*) {}

void TForm1::SaveAs1Click(TObject*) {}

void TForm1::FormCloseQuery(TObject*, bool&) {}

void TForm1::SetFileName(const AnsiString& Path) {
    FileName = Path;
}

void TForm1::ConfirmSave() {}
