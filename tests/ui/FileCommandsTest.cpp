// File > New, Load, Save, Save As and closing the window: the save question,
// what each answer does, the caption and the status bar.
#include "FileTestSupport.h"

#include "tests/support/CaseNames.h"

#include <QAbstractButton>
#include "tests/support/QtFileDialog.h"

#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The whole text is compared, line break included, so a new wording in the program must be matched
// here.
const QString SaveQuestion = QStringLiteral("プログラムが保存されていません。\n保存しますか？");
// Opened and Saved follow the path in the status bar directly, with no space between.
const QString Opened = QStringLiteral("を開きました");
const QString Saved = QStringLiteral("を保存しました");

// Uses EXPECT throughout, so one failing case reports each field that differs. The caller must
// first make sure that Shown is not empty before it passes an element of it.
void ExpectSaveQuestion(const TModalRequest& Request) {
    EXPECT_EQ(Request.Kind, TModalKind::MessageBox);
    EXPECT_EQ(Request.Owner, Form1);
    EXPECT_EQ(Request.Caption, Application->Title());
    EXPECT_EQ(Request.Text, SaveQuestion);
    EXPECT_EQ(Request.Icon, TMsgIcon::Question);
    EXPECT_EQ(Request.Buttons, (std::vector<TModalResult>{mrYes, mrNo, mrCancel}));
    EXPECT_EQ(Request.DefaultButton, mrYes);
}

// ---------------------------------------------------------------------------
// The save question before New, Load and closing.

struct TQuestionCase {
    TFileCommand Command;
    bool Named; // the program was loaded from a file, so Save needs no dialog
    TModalResult Answer;
    // Set only together with Yes and an unnamed program: with a named one no Save As dialog comes
    // that could be cancelled.
    bool SaveAsCancelled; // Yes, then Cancel in the Save As dialog
};

// Builds each command with named and unnamed programs and all three answers, plus one cancelled
// Save As per command: 3 * (2 * 3 + 1) = 21 cases.
std::vector<TQuestionCase> QuestionCases() {
    std::vector<TQuestionCase> cases;
    for (TFileCommand command : {TFileCommand::New, TFileCommand::Load, TFileCommand::Close}) {
        for (bool named : {false, true})
            for (TModalResult answer : {mrYes, mrNo, mrCancel})
                cases.push_back({command, named, answer, false});
        // Stands outside the loop over named, because only an unnamed program reaches the Save As
        // dialog.
        cases.push_back({command, false, mrYes, true});
    }
    return cases;
}

// Makes the test's name, such as Load_Unnamed_Yes_SaveAsCancelled. GoogleTest wants unique names
// of letters, digits and underscores; without the last part that case would clash with
// Load_Unnamed_Yes.
std::string NameOf(const TQuestionCase& Case) {
    // Picks the overload for TFileCommand from FileTestSupport.h, so this is no recursion.
    std::string name = NameOf(Case.Command);
    name += Case.Named ? "_Named_" : "_Unnamed_";
    name += Case.Answer == mrYes ? "Yes" : Case.Answer == mrNo ? "No" : "Cancel";
    if (Case.SaveAsCancelled)
        name += "_SaveAsCancelled";
    return name;
}

// GoogleTest finds this by the argument's type and prints the name in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const TQuestionCase& Case, std::ostream* Out) {
    *Out << NameOf(Case);
}

// Adds WithParamInterface instead of deriving from TestWithParam, because the fixture is already a
// GoogleTest fixture and must not bring in testing::Test twice.
class SaveQuestionTest : public FileCommandsFixture,
                         public testing::WithParamInterface<TQuestionCase> {};

// Derives from the case whether a save happens and whether the command goes on, then checks the
// files, the box, its mark and the window against these two values.
TEST_P(SaveQuestionTest, OnlyASaveOrNoLetsTheCommandGoOn) {
    const TQuestionCase& c = GetParam();
    const QString old = PathOf("old.txt");
    const QString next = PathOf("next.txt");
    const QString chosen = PathOf("chosen.txt");
    WriteBytes(old, "old");
    WriteBytes(next, "next");
    // Has to come before the typing, since Load asserts that the box is not modified.
    if (c.Named)
        Load(old);
    // Replaces the text that Load put into the box: a named save is expected to write "typed", not
    // "oldtyped".
    TypeProgram({"typed"});
    ASSERT_TRUE(Form1->Memo1->Modified());

    // The answers are queued in the order in which the windows come: the question, then Save As
    // for an unnamed program, then the dialog of Load.
    TModalScript script;
    script.Press(c.Answer);
    if (c.Answer == mrYes && !c.Named) {
        if (c.SaveAsCancelled)
            script.Press(mrCancel);
        else
            script.ChooseFile(chosen);
    }
    // Queued even if the command should stop at the question. The answer then stays pending, which
    // proves below that the dialog of Load never opened.
    if (c.Command == TFileCommand::Load)
        script.ChooseFile(next);
    RunCommand(c.Command);

    // A cancelled Save As counts like Cancel at the question: with Yes and SaveAsCancelled, saved
    // is false and so is goesOn. No goes on without saving.
    const bool saved = c.Answer == mrYes && !c.SaveAsCancelled;
    const bool goesOn = c.Answer == mrNo || saved;

    // An ASSERT, because the next line reads the first element.
    ASSERT_FALSE(script.Shown.empty());
    ExpectSaveQuestion(script.Shown[0]);
    EXPECT_EQ(script.Unanswered, 0);
    // Load opens its dialog only when it goes on.
    EXPECT_EQ(script.Pending(), c.Command == TFileCommand::Load && !goesOn ? 1u : 0u);

    // A named program is saved into its own file and an unnamed one into the chosen file, so at
    // most one of these two files changes.
    EXPECT_EQ(ReadBytes(old), c.Named && saved ? "typed" : "old");
    EXPECT_EQ(ReadBytes(chosen), !c.Named && saved ? "typed" : "<none>");

    QString expectedText = QStringLiteral("typed");
    if (goesOn && c.Command == TFileCommand::New)
        expectedText.clear();
    if (goesOn && c.Command == TFileCommand::Load)
        expectedText = QStringLiteral("next");
    EXPECT_EQ(Form1->Memo1->Text(), expectedText);
    // New and Load replace the text and clear the mark; closing leaves it.
    const bool replaced = goesOn && c.Command != TFileCommand::Close;
    // Closing after No leaves the mark set, as nothing was saved or replaced. Closing after Yes
    // clears it through the save, and New after No clears it by emptying the box.
    EXPECT_EQ(Form1->Memo1->Modified(), !saved && !replaced);
    EXPECT_EQ(Form1->isVisible(), !(goesOn && c.Command == TFileCommand::Close));
}

INSTANTIATE_TEST_SUITE_P(Answers, SaveQuestionTest, testing::ValuesIn(QuestionCases()),
                         [](const auto& Info) { return NameOf(Info.param); });

// Close has to be the last command, as it hides the window. New and Load leave the box unmodified,
// which the command after them relies on.
TEST_F(FileCommandsFixture, AnUnmodifiedBoxIsReplacedOrClosedWithoutAQuestion) {
    const QString path = PathOf("a.txt");
    WriteBytes(path, "a");
    for (TFileCommand command : {TFileCommand::New, TFileCommand::Load, TFileCommand::Close}) {
        SCOPED_TRACE(NameOf(command));
        // A new script for each command, so that Shown counts only the windows of this one: the
        // file dialog for Load, nothing for the others.
        TModalScript script;
        if (command == TFileCommand::Load)
            script.ChooseFile(path);
        RunCommand(command);
        EXPECT_EQ(script.Shown.size(), command == TFileCommand::Load ? 1u : 0u);
    }
    EXPECT_FALSE(Form1->isVisible());
}

// ---------------------------------------------------------------------------
// Save, Save As, and which file they write.

TEST_F(FileCommandsFixture, SaveRightAfterStartUpAsksForANameInTheExecutablesFolder) {
    const QString path = PathOf("prog.txt");
    TypeProgram({"q0 1 X q1 R"});
    TModalScript script;
    script.ChooseFile(path);
    Form1->Save1->trigger();

    ASSERT_EQ(script.Shown.size(), 1u);
    EXPECT_EQ(script.Shown[0].Kind, TModalKind::SaveFile);
    EXPECT_EQ(script.Shown[0].Owner, Form1);
    // absolutePath() gives the folder without a slash at its end, while the request carries one.
    EXPECT_EQ(script.Shown[0].Directory, QFileInfo(Application->ExeName()).absolutePath() + u'/');
    EXPECT_TRUE(script.Shown[0].FileName.isEmpty());

    EXPECT_EQ(ReadBytes(path), "q0 1 X q1 R");
    EXPECT_EQ(FileName(), ToAnsi(path));
    EXPECT_EQ(Caption(), QStringLiteral("prog.txt - Quintape"));
    EXPECT_EQ(Status(), path + Saved);
    EXPECT_FALSE(Form1->Memo1->Modified());
}

TEST_F(FileCommandsFixture, LoadFirstOpensInTheExecutablesFolder) {
    // No answer is queued, so the dialog ends as cancelled; the request it made is recorded all
    // the same and is what the test looks at.
    TModalScript script;
    Form1->Load1->trigger(); // cancelled
    ASSERT_EQ(script.Shown.size(), 1u);
    EXPECT_EQ(script.Shown[0].Kind, TModalKind::OpenFile);
    EXPECT_EQ(script.Shown[0].Owner, Form1);
    EXPECT_EQ(script.Shown[0].Directory, QFileInfo(Application->ExeName()).absolutePath() + u'/');
}

// What came before the Save decides the file; Save itself never asks.
class SaveIntoTheSameFileTest : public FileCommandsFixture,
                                public testing::WithParamInterface<bool> {};

// The parameter chooses how the program got its file: true by Save As, false by Load. Both ways
// leave "first" in the box and in a.txt, so one set of checks serves both.
TEST_P(SaveIntoTheSameFileTest, WithoutAsking) {
    const QString path = PathOf("a.txt");
    if (GetParam()) {
        TypeProgram({"first"});
        SaveAs(path);
    } else {
        WriteBytes(path, "first");
        Load(path);
    }
    // Goes in at the end of the box without a line break, hence "firstsecond" below.
    Append(QStringLiteral("second"));
    const QString caption = Caption();

    TModalScript script;
    Form1->Save1->trigger();
    EXPECT_TRUE(script.Shown.empty());
    EXPECT_EQ(ReadBytes(path), "firstsecond");
    EXPECT_EQ(Status(), path + Saved);
    EXPECT_EQ(Caption(), caption);
    EXPECT_FALSE(Form1->Memo1->Modified());
    // Also fails if the save leaves a temporary or backup file beside a.txt.
    EXPECT_EQ(Entries(), QStringList{"a.txt"});
}

INSTANTIATE_TEST_SUITE_P(After, SaveIntoTheSameFileTest, testing::Bool(),
                         [](const auto& Info) { return Info.param ? "SaveAs" : "Load"; });

// New starts a program without a file: the next Save asks for a name, and
// the file of before stays as it was, whatever its format.
class NewThenSaveTest : public FileCommandsFixture, public testing::WithParamInterface<bool> {};

TEST_P(NewThenSaveTest, AsksForANameAndLeavesTheFileOfBeforeAlone) {
    const QString path = PathOf("a.txt");
    // Starts with a UTF-8 byte order mark and ends in a bare LF, so a format carried over to the
    // next program would show in b.txt. The literal is split because the f of "first" is a hex
    // digit and would be read as part of the escape \xBF.
    const std::string before = "\xEF\xBB\xBF" "first\n";
    if (GetParam()) {
        WriteBytes(path, before);
        Load(path);
    } else {
        TypeProgram({"first"});
        SaveAs(path);
    }
    // Read back from the disk, because the two ways leave different bytes: the Save As branch
    // writes the file in the program's own format.
    const std::string bytes = ReadBytes(path);
    {
        TModalScript script;
        Form1->New1->trigger();
        // No question comes even after loading the file above: line breaks that are all LF do not
        // mark the program as modified, whereas the mixed ones in
        // LoadSaysWhatItChangedAndMarksTheProgramModified do.
        EXPECT_TRUE(script.Shown.empty());
    }
    EXPECT_TRUE(Form1->Memo1->Text().isEmpty());
    EXPECT_EQ(Caption(), QStringLiteral("Quintape"));
    EXPECT_EQ(FileName(), NewProgramName);
    TypeProgram({"second", "line"});

    TModalScript cancelled;
    Form1->Save1->trigger();
    ASSERT_EQ(cancelled.Shown.size(), 1u);
    EXPECT_EQ(cancelled.Shown[0].Kind, TModalKind::SaveFile);
    // The cancelled dialog must leave the old file alone and the new text marked, so that the
    // second Save still has something to write.
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_TRUE(Form1->Memo1->Modified());

    // Written as a new program is, not in the format of the file before.
    TModalScript chosen;
    chosen.ChooseFile(PathOf("b.txt"));
    Form1->Save1->trigger();
    // The two lines are joined by CR LF, with no break after the last one and no byte order mark
    // in front.
    EXPECT_EQ(ReadBytes(PathOf("b.txt")), "second\r\nline");
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_EQ(Caption(), QStringLiteral("b.txt - Quintape"));
}

// Here true stands for Load, the reverse of SaveIntoTheSameFileTest.
INSTANTIATE_TEST_SUITE_P(After, NewThenSaveTest, testing::Bool(),
                         [](const auto& Info) { return Info.param ? "Load" : "SaveAs"; });

TEST_F(FileCommandsFixture, SaveWritesEvenWhenNothingChanged) {
    const QString path = PathOf("a.txt");
    const QString other = PathOf("b.txt");
    WriteBytes(path, "a");
    WriteBytes(other, "old b");
    Load(path);
    // Makes the file differ from the unmodified box. Only a Save that really writes can bring "a"
    // back; one that skipped unchanged text would leave these bytes.
    WriteBytes(path, "changed behind the program's back");

    TModalScript script;
    Form1->Save1->trigger();
    EXPECT_EQ(ReadBytes(path), "a");

    // The dialog asks before it gives an existing file; the command does not
    // ask again.
    script.ChooseFile(other);
    Form1->SaveAs1->trigger();
    // The script has been alive since before the Save, so a count of one says two things: Save
    // showed nothing, and Save As showed its dialog and no question after it.
    ASSERT_EQ(script.Shown.size(), 1u);
    EXPECT_EQ(ReadBytes(other), "a");
    EXPECT_EQ(FileName(), ToAnsi(other));
}

// Save As onto an existing file, in the real dialog: its question comes
// first, No goes back to the dialog, and only Yes replaces the file.
TEST_F(FileCommandsFixture, SaveAsOverAnExistingFileAsksFirst) {
    SKIP_WITHOUT_QT_FILE_DIALOG();
    const QString path = PathOf("a.txt");
    WriteBytes(path, "old");
    TypeProgram({"new"});
    // No has to come first: it leaves the file as "old" and the box unsaved, which is the starting
    // point that the round with Yes needs.
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        QString question;
        bool dialogStayed = false;
        WhenModalShows<QFileDialog>([&](QFileDialog* Dialog) {
            // Set up before accept() is called, because accept() does not return until the
            // question has been answered.
            WhenModalShows<QMessageBox>([&](QMessageBox* Box) {
                question = Box->text();
                Box->button(answer)->click();
            });
            Dialog->selectFile(path);
            // QFileDialog declares accept() protected, QDialog has it public. The call is virtual,
            // so the file dialog's own version still runs.
            static_cast<QDialog*>(Dialog)->accept(); // as the Save button does
            // After No the dialog is still open and has to be rejected here, or trigger() below
            // would never return.
            dialogStayed = Dialog->isVisible();
            if (dialogStayed)
                Dialog->reject();
        });
        Form1->SaveAs1->trigger();
        EXPECT_TRUE(question.contains(QStringLiteral("a.txt"))) << question.toStdString();
        EXPECT_EQ(dialogStayed, answer == QMessageBox::No);
        EXPECT_EQ(ReadBytes(path), answer == QMessageBox::No ? "old" : "new");
    }
}

// Files that other tools write load, marked as modified, and the status bar
// says what Load changed; a save writes them as the box holds them.
TEST_F(FileCommandsFixture, LoadSaysWhatItChangedAndMarksTheProgramModified) {
    struct TCase {
        const char* Name;
        std::string Bytes;
        const char* Status;
        std::string Saved;
    };
    // In the first case two lines end in CR LF and the last in LF alone; the save gives all three
    // CR LF. In the second the byte pair EE E0 comes back as FB FC.
    const TCase cases[] = {
        {"EchoAppended", "0 1 1 0 R\r\n0 B 1 1 L\r\n* added\n",
         " (line breaks unified to CR LF)", "0 1 1 0 R\r\n0 B 1 1 L\r\n* added\r\n"},
        {"SecondCodes", "* \xEE\xE0\r\n",
         " (CP932 second codes read as their characters, to be saved as Windows writes them)",
         "* \xFB\xFC\r\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = PathOf(QString::fromUtf8(c.Name) + ".txt");
        WriteBytes(path, c.Bytes);
        // Empties the box, so that no round starts with the text of the one before. Load also
        // needs the box unmodified here.
        Form1->Memo1->Clear();
        Load(path);
        EXPECT_EQ(Status(), path + Opened + QString::fromUtf8(c.Status));
        EXPECT_TRUE(Form1->Memo1->Modified());
        // Loading only changes the box and sets the mark; the file keeps its bytes until the Save
        // below.
        EXPECT_EQ(ReadBytes(path), c.Bytes);
        TModalScript script;
        Form1->Save1->trigger();
        EXPECT_EQ(ReadBytes(path), c.Saved);
        EXPECT_FALSE(Form1->Memo1->Modified());
    }
}

// ---------------------------------------------------------------------------
// The caption and the status bar after each command.

// A file deep in folders: the status bar shows its path cut to the bar, the
// window keeps its size, and the whole path stays the bar's text and tip.
TEST_F(FileCommandsFixture, ALongPathLeavesTheWindowAtItsSize) {
    // The window is shown and its events are handled first, so that the size taken next is the
    // settled one.
    Form1->show();
    QCoreApplication::processEvents();
    const QSize size = Form1->size();
    QString folder = Dir.path();
    // Each round adds 24 characters. A test folder of 20 characters would take 11 rounds: 20 + 11
    // * 24 = 284.
    while (folder.size() < 280) {
        folder += QStringLiteral("/folder_with_a_long_name");
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    const QString path = folder + QStringLiteral("/a.txt");
    // One line ends in CR LF and the other in LF, so that Load adds its note to the status text.
    WriteBytes(path, "a\r\nb\n");
    Load(path);
    QCoreApplication::processEvents();
    EXPECT_EQ(Form1->size(), size);
    // What a window manager would widen the window to.
    EXPECT_LE(Form1->minimumSizeHint().width(), size.width());
    // A label that asked for the width of its whole text would push the bar, and with it the
    // window, beyond the old size.
    EXPECT_LE(Form1->StatusBar1->sizeHint().width(), size.width());
    EXPECT_EQ(Status(), path + Opened + QStringLiteral(" (line breaks unified to CR LF)"));
    EXPECT_EQ(QDir::fromNativeSeparators(Form1->StatusBar1->findChild<QLabel*>()->toolTip()),
              Status());
    // The path is cut, in its middle; the note of what Load changed is not.
    const QString shown = Form1->StatusBar1->ShownText();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("a.txt") + Opened +
                               QStringLiteral(" (line breaks unified to CR LF)")))
        << shown.toStdString();
    Form1->hide();
}

TEST_F(FileCommandsFixture, CaptionAndStatusBarFollowTheCommands) {
    const QString a = PathOf("a.txt");
    const QString b = PathOf("b.prog");
    WriteBytes(a, "a");
    EXPECT_EQ(Caption(), QStringLiteral("Quintape"));
    EXPECT_EQ(Status(), QString());

    struct TStep {
        const char* What;
        std::function<void()> Do;
        QString Caption, Status;
    };
    // The steps run on the same window, and each starts from the state the last one left. A
    // cancelled step therefore expects the caption and status of the step before it. No step types
    // anything, so the save question never comes up.
    const std::vector<TStep> steps = {
        {"New at start", [] { Form1->New1->trigger(); }, "Quintape", ""},
        {"Load cancelled",
         [] {
             TModalScript script;
             Form1->Load1->trigger();
         },
         "Quintape", ""},
        {"Load", [&] { Load(a); }, "a.txt - Quintape", a + Opened},
        {"New", [] { Form1->New1->trigger(); }, "Quintape", ""},
        {"Save after New",
         [&] {
             TModalScript script;
             script.ChooseFile(a);
             Form1->Save1->trigger();
         },
         "a.txt - Quintape", a + Saved},
        {"Save", [] { Form1->Save1->trigger(); }, "a.txt - Quintape", a + Saved},
        {"Save As", [&] { SaveAs(b); }, "b.prog - Quintape", b + Saved},
        {"Save As cancelled",
         [] {
             TModalScript script;
             Form1->SaveAs1->trigger();
         },
         "b.prog - Quintape", b + Saved},
        {"Load again", [&] { Load(a); }, "a.txt - Quintape", a + Opened},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.What);
        step.Do();
        EXPECT_EQ(Caption(), step.Caption);
        EXPECT_EQ(Status(), step.Status);
    }
}

TEST_F(FileCommandsFixture, LoadingTheTextTheBoxHoldsLeavesTheBoxAndItsMarkAlone) {
    const QString path = PathOf("a.txt");
    WriteBytes(path, "same\r\ntext");
    TypeProgram({"same", "text"});
    ASSERT_TRUE(Form1->Memo1->Modified());

    TModalScript script;
    // The box is marked as modified, so the question comes before the dialog; No lets Load go on.
    script.Press(mrNo).ChooseFile(path);
    Form1->Load1->trigger();
    EXPECT_EQ(script.Pending(), 0u);
    // The mark stays although the text now equals the file's, because Load found nothing to
    // replace and left the box alone.
    EXPECT_TRUE(Form1->Memo1->Modified());
    EXPECT_TRUE(Form1->Memo1->document()->isUndoAvailable()); // not replaced
    EXPECT_EQ(Caption(), QStringLiteral("a.txt - Quintape"));
    EXPECT_EQ(Status(), path + Opened);
}

// ---------------------------------------------------------------------------
// Folders and files named beyond ASCII, and beyond CP932: the file name is
// the path's UTF-8, and Save writes into the very file again.

class ExactPathTest : public FileCommandsFixture,
                      public testing::WithParamInterface<std::tuple<const char16_t*, bool>> {};

TEST_P(ExactPathTest, SavesIntoTheSameFileAgain) {
    const auto [name, loaded] = GetParam();
    // The same name serves for the folder and the file in it, for example josé/josé.txt, so both
    // parts of the path are put to the test.
    const QString folder = QString::fromStdU16String(name), file = folder + ".txt";
    ASSERT_TRUE(QDir(Dir.path()).mkdir(folder));
    const QString path = PathOf(folder + "/" + file);
    if (loaded) {
        WriteBytes(path, "first");
        Load(path);
    } else {
        TypeProgram({"first"});
        SaveAs(path);
    }
    EXPECT_EQ(Caption(), file + " - Quintape");
    // Compared with the UTF-8 bytes of the path, as CP932 could not hold each of these names.
    EXPECT_EQ(FileName(), path.toUtf8().toStdString());

    Append(QStringLiteral(" again"));
    TModalScript script;
    Form1->Save1->trigger();
    EXPECT_TRUE(script.Shown.empty());
    EXPECT_EQ(ReadBytes(path), "first again");
    EXPECT_EQ(Status(), path + Saved);
    // If the second save had gone to a differently spelled name, a second file would be listed
    // here.
    EXPECT_EQ(QDir(PathOf(folder)).entryList(QDir::Files), QStringList{file});
}

INSTANTIATE_TEST_SUITE_P(Names, ExactPathTest,
                         testing::Combine(testing::Values(u"jos\u00E9", u"\uD55C\uAE00",
                                                          u"stra\u00DFe"),
                                          testing::Bool()),
                         [](const auto& Info) {
                             // Turned into a string so that == compares the characters and not the
                             // pointers. Test names must be plain ASCII, so each name gets a
                             // substitute. Whatever matches neither comparison becomes Hangul, so
                             // a further name needs a branch of its own, or two tests would share
                             // a name.
                             const std::u16string name = std::get<0>(Info.param);
                             return std::string(name == u"jos\u00E9"     ? "Jose"
                                                : name == u"stra\u00DFe" ? "Strasse"
                                                                         : "Hangul") +
                                    (std::get<1>(Info.param) ? "_Loaded" : "_SavedAs");
                         });

} // namespace
