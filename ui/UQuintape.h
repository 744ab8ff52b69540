#pragma once
// The main window: the program box, Start and Stop, the tape view, the
// status bar and the menu. It owns the machine and the program file name.
#include "machine/Machine.h"
#include "access/Announcement.h"
#include "platform/Dialogs.h"
#include "platform/Events.h"
#include "platform/Forms.h"
#include "platform/Image.h"
#include "platform/Memo.h"
#include "access/PictureTable.h"
#include "files/ProgramFile.h"
#include "platform/ScrollBox.h"
#include "platform/StatusBar.h"
#include "platform/StdCtrls.h"
#include "platform/Timer.h"
#include "ui/TapeTable.h"
#include "view/CanvasOps.h"
#include "view/ShownTape.h"

#include <memory>

class TForm1 : public TMainForm {
public:
    TForm1();
    ~TForm1() override;

    TMemo* Memo1;
    TLabel* Label1;
    TMainMenu* MainMenu1;
    TMenu* File1;
    TMenuItem* Load1;
    TMenuItem* Save1;
    TMenuItem* SaveAs1;
    TMenuItem* N1;
    TMenuItem* Exit1;
    TMenu* Set1;
    TButton* Button1;
    TScrollBox* ScrollBox1;
    TImage* Image1;
    TOpenDialog* OpenDialog1;
    TSaveDialog* SaveDialog1;
    TTimer* Timer1;
    TStatusBar* StatusBar1;
    TMenuItem* Table1;
    TMenuItem* Timer2;
    TImage* Image2;
    TMenu* Help1;
    TMenuItem* Version1;
    TMenuItem* Usage1;
    TMenuItem* New1;
    TButton* Button2;

    void Exit1Click(TObject* Sender);
    void FormPaint(TObject* Sender);
    void FormCreate(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void Load1Click(TObject* Sender);
    void Save1Click(TObject* Sender);
    void SaveAs1Click(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void Table1Click(TObject* Sender);
    void Timer2Click(TObject* Sender);
    void Version1Click(TObject* Sender);
    void Usage1Click(TObject* Sender);
    void New1Click(TObject* Sender);
    void Button2Click(TObject* Sender);

private:
    friend struct TForm1Probe; // the tests' view of the private members

    TMachine Machine;
    AnsiString FileName;
    bool RedrawTape = false;
    QString FilePath;                             // FileName exactly as the file system names it
    TFileFormat ProgramFormat = NewProgramFormat; // of the file last loaded or saved
    TCanvasOps StepPicture; // kept between steps so that its storage is reused
    TShownTape ShownTape;   // what Image1 shows, for screen readers
    std::unique_ptr<TTapeTable> TapeReading;
    TPictureTable* TapeTable = nullptr; // Image1 as screen readers read it
    TAnnouncement* RunEnd = nullptr;    // tells screen readers how a run ended
    int RunSteps = 0;                   // steps shown since Start
    QString ShownWarning;               // what Start found, as the status bar shows it

    void SetFileName(const QString& Path);
    bool ConfirmSave(); // false when the command that asked must stop
    void DrawStepPicture(); // the machine as it is, onto Image2 off screen
    void ShowStep(bool MovedRight);
    // The run has ended (How: "Halted", "Stopped", ...): readers hear it
    // once, with where the picture leaves the machine (Where, when the head's
    // cell does not say it).
    void EndRun(const QString& How, const QString& Where = QString());
    void ShowStartWarning(const QString& Warning);
    // Stop, Set > Table and Set > Timer: a run going on ends as How says.
    void StopRun(const QString& How);

    void CreateControls();
    void CreateMenu();
};

extern TForm1* Form1;

// The name FileName holds while the program has no file of its own.
extern AnsiString NewProgramName;
