/*
 * Fills the global pointers through which the main window's handlers open the other forms, and
 * nulls them after destruction.
 */
#include "ui/ProgramForms.h"

#include "platform/Application.h"
#include "ui/UQuintape.h"
#include "ui/UTable.h"
#include "ui/UTimer.h"
#include "ui/UUsage.h"
#include "ui/UVersion.h"

void CreateProgramForms() {
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Application->CreateForm(Form3);
    Application->CreateForm(Form4);
    Application->CreateForm(Form5);
}

void DestroyProgramForms() {
    Application->DestroyForms();
    // DestroyForms is not passed these pointers, so a form added above needs its own line here.
    Form1 = nullptr;
    Form2 = nullptr;
    Form3 = nullptr;
    Form4 = nullptr;
    Form5 = nullptr;
}
