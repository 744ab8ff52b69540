#include "ui/UQuintape.h"

#include "platform/AnsiText.h"
#include "platform/Application.h"
#include "platform/Folders.h"
#include "access/MenuKeys.h"
#include "access/PacedValue.h"
#include "machine/UnusualCharacters.h"
#include "platform/SysUtils.h"
#include "ui/MainWindowShapes.h"
#include "view/TapePicture.h"

#include <QScrollBar>
#include <QTimer>

TForm1* Form1 = nullptr;
AnsiString NewProgramName;

namespace {

template <class F> void OnClick(QPushButton* Button, F Handler) {
    QObject::connect(Button, &QPushButton::clicked, Button,
                     [Button, Handler] { Dispatch([&] { Handler(Button); }); });
}

template <class F> void OnClick(QAction* Item, F Handler) {
    QObject::connect(Item, &QAction::triggered, Item,
                     [Item, Handler] { Dispatch([&] { Handler(Item); }); });
}

} // namespace

TForm1::TForm1() {
    CreateControls();
    CreateMenu();
    FormCreate(this);
}

// The file dialogs are no widgets, so no parent deletes them. The tape's
// table goes before the members it reads, which the controls outlive.
TForm1::~TForm1() {
    delete TapeTable;
    delete SaveDialog1;
    delete OpenDialog1;
}

void TForm1::CreateControls() {
    setWindowTitle(QStringLiteral("Quintape"));
    setFont(LayoutFont(QStringLiteral("ＭＳ Ｐゴシック"), 12));
    QWidget* client = Client();

    Memo1 = new TMemo(client);
    ShapeProgramBox(Memo1);
    // So that every file the program writes, Load takes again.
    Memo1->LimitFileSize(MaxProgramFileSize,
                         [this](const QString& Text) { return SavedSize(Text, ProgramFormat); });
    Memo1->LimitLines(MaxProgramLines, MaxProgramLineLength);
    // The machine compares fields byte for byte: what looks like a space or
    // like nothing must show.
    Memo1->MarkCharacters(IsUnusualCharacter);

    Label1 = new TLabel(QStringLiteral("Program"), client);
    Label1->setGeometry(24, 8, 42, 12);
    Label1->adjustSize();    // a label sizes itself to its caption in the substitute font
    Label1->setBuddy(Memo1); // which also names the box for screen readers

    Button1 = new TButton(QStringLiteral("Start"), client);
    Button1->setGeometry(32, 304, 75, 25);
    OnClick(Button1, [this](TObject* Sender) { Button1Click(Sender); });

    ScrollBox1 = new TScrollBox(client);
    ScrollBox1->setGeometry(176, 0, TapeViewWidth, TapeViewHeight);
    ScrollBox1->setFocusPolicy(Qt::NoFocus);
    ScrollBox1->setAccessibleName(QStringLiteral("Tape view"));
    // A run scrolls the view up to a thousand times a second; readers hear
    // of the bar as often as of the picture.
    PaceValueEvents(ScrollBox1->verticalScrollBar(), TPictureTable::PaceMs);

    Image1 = new TImage(ScrollBox1->Content());
    Image1->SetBounds(8, -8, 289, 233);
    Image1->setAccessibleName(QStringLiteral("Tape"));

    OpenDialog1 = new TOpenDialog;
    SaveDialog1 = new TSaveDialog;

    Timer1 = new TTimer(this);
    Timer1->SetEnabled(false);
    Timer1->SetInterval(200);
    Timer1->OnTimer = [this](TObject* Sender) { Timer1Timer(Sender); };

    TapeReading = std::make_unique<TTapeTable>(ShownTape, *Image1, *Timer1);
    TapeTable = new TPictureTable(Image1, *TapeReading);

    StatusBar1 = new TStatusBar(this);
    SetStatusBar(StatusBar1, 19);
    RunEnd = new TAnnouncement(StatusBar1);
    TapeTable->SpeakAgainBy([this](const QString& Cell) { RunEnd->Announce(Cell); });

    Button2 = new TButton(QStringLiteral("Stop"), client);
    Button2->setGeometry(32, 344, 75, 25);
    OnClick(Button2, [this](TObject* Sender) { Button2Click(Sender); });

    Image2 = new TImage(client);
    Image2->SetBounds(136, 0, 33, 33);
    Image2->setVisible(false);
    // On a screen of another pixel ratio both pictures start over there, and
    // the tape is drawn whole at once; the next step's copy then moves all of it.
    Image1->SetOnRatioChange([this] {
        Image2->Canvas().SetScale(Image1->Canvas().Scale().Ratio());
        RedrawTape = true;
        FormPaint(this);
    });

    // The picture comes last, so that the Tab order of the controls before
    // it stays as it was.
    QWidget::setTabOrder(Memo1, Button1);
    QWidget::setTabOrder(Button1, ScrollBox1);
    QWidget::setTabOrder(ScrollBox1, Button2);
    QWidget::setTabOrder(Button2, Image1);
    Memo1->setFocus();

    OnPaint = [this](TObject* Sender) { FormPaint(Sender); };
    OnCloseQuery = [this](TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
    SetClientSize(591, 405);
}

void TForm1::CreateMenu() {
    MainMenu1 = menuBar();
    File1 = MainMenu1->addMenu(QStringLiteral("File"));
    New1 = File1->addAction(QStringLiteral("New"));
    Load1 = File1->addAction(QStringLiteral("Load"));
    Save1 = File1->addAction(QStringLiteral("Save"));
    SaveAs1 = File1->addAction(QStringLiteral("Save As"));
    N1 = File1->addSeparator();
    Exit1 = File1->addAction(QStringLiteral("Exit"));
    Set1 = MainMenu1->addMenu(QStringLiteral("Set"));
    Table1 = Set1->addAction(QStringLiteral("Table"));
    Timer2 = Set1->addAction(QStringLiteral("Timer"));
    Help1 = MainMenu1->addMenu(QStringLiteral("Help"));
    Usage1 = Help1->addAction(QStringLiteral("Usage"));
    Version1 = Help1->addAction(QStringLiteral("Version"));

    OnClick(New1, [this](TObject* Sender) { New1Click(Sender); });
    OnClick(Load1, [this](TObject* Sender) { Load1Click(Sender); });
    OnClick(Save1, [this](TObject* Sender) { Save1Click(Sender); });
    OnClick(SaveAs1, [this](TObject* Sender) { SaveAs1Click(Sender); });
    OnClick(Exit1, [this](TObject* Sender) { Exit1Click(Sender); });
    OnClick(Table1, [this](TObject* Sender) { Table1Click(Sender); });
    OnClick(Timer2, [this](TObject* Sender) { Timer2Click(Sender); });
    OnClick(Usage1, [this](TObject* Sender) { Usage1Click(Sender); });
    OnClick(Version1, [this](TObject* Sender) { Version1Click(Sender); });
    UseMenuKeys(MainMenu1);
}

void TForm1::FormCreate(TObject*) {
    FileName = NewProgramName;

    Image1->SetWidth(ScrollBox1->width() - 20);
    Image1->SetHeight(TapePictureHeight);
    Image2->SetTop(Image1->Top());
    Image2->SetLeft(Image1->Left());
    Image2->SetWidth(Image1->Width());
    Image2->SetHeight(Image1->Height());
    RedrawTape = true;

    const QString exeDir = FromAnsi(ExtractFilePath(ToAnsi(Application->ExeName())));
    OpenDialog1->InitialDir = exeDir;
    // Installed, the program's folder belongs to the system, and a first save
    // there would fail; the user's own documents are then the place for it.
    SaveDialog1->InitialDir = IsWritableFolder(exeDir) ? exeDir : UserDocumentsFolder();
}

// Draws the whole tape once after a new tape has been set; other paints
// leave Image1 showing what it has.
void TForm1::FormPaint(TObject*) {
    if (!RedrawTape)
        return;
    RedrawTape = false;
    const TFullPaint picture = ComposeFullPaint(Machine, Image1->Width(), Image1->Height());
    if (picture.Height != Image1->Height())
        Image1->SetHeight(picture.Height);
    Image1->Canvas().Draw(picture.Ops);
    ShownTape.ShowAll(Machine);
    TapeTable->Redrawn();
    // The step picture is drawn whole once, right after this paint, so that
    // the first step of a run draws only what it changes (a whole drawing
    // takes tens of milliseconds at higher pixel ratios). Whenever it comes,
    // it draws the machine as it is then, as a step would.
    QTimer::singleShot(0, Image2, [this] { DrawStepPicture(); });
}

void TForm1::DrawStepPicture() {
    ComposeStepDisplay(Machine, Image2->Width(), Image2->Height(), StepPicture);
    Image2->Canvas().Draw(StepPicture);
}

// Composes the step off screen, follows the head, and shows the result in
// one copy so the picture never flickers half drawn.
void TForm1::ShowStep(bool MovedRight) {
    DrawStepPicture();

    const int cols = GridColumns(Image2->Width());
    ScrollBox1->SetVertPosition(FollowHeadScroll(Machine.HeadPos(), MovedRight, cols,
                                                 ScrollBox1->height(), ScrollBox1->VertPosition()));

    const TRect rs = Image1->Canvas().ClipRect();
    const TRect rd = Image1->Canvas().ClipRect();
    Image1->Canvas().CopyRect(rd, Image2->Canvas(), rs);
    ShownTape.ShowStep(Machine, MovedRight);
    TapeTable->ChangedAgain();
    ++RunSteps;
}

// Told from what the picture shows, as the table tells it: after an overflow
// that is the step before the overflowing one, which is not counted.
void TForm1::EndRun(const QString& How, const QString& Where) {
    TapeTable->Settled();
    const QString where =
        Where.isEmpty() ? QStringLiteral("head on cell %1").arg(ShownTape.Head() + 1) : Where;
    RunEnd->Announce(QStringLiteral("%1 in state %2, %3, %4 %5")
                         .arg(How, FromAnsi(ShownTape.State()), where)
                         .arg(RunSteps)
                         .arg(RunSteps == 1 ? QStringLiteral("step") : QStringLiteral("steps")));
}

void TForm1::StopRun(const QString& How) {
    const bool running = Timer1->Enabled();
    Timer1->SetEnabled(false);
    if (running)
        EndRun(How);
    else
        TapeTable->Settled();
}

void TForm1::Exit1Click(TObject*) {
    Close();
}
