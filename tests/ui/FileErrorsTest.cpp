// Files that cannot be read or written: the error box shows the error, and
// the command changes nothing.
#include "FileTestSupport.h"

#include "tests/support/CaseNames.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/FilesThatAreNoProgram.h"

namespace {

void ExpectErrorBox(const TModalRequest& Request, const QString& Start) {
    EXPECT_EQ(Request.Kind, TModalKind::MessageBox);
    EXPECT_EQ(Request.Caption, Application->Title());
    EXPECT_EQ(Request.Icon, TMsgIcon::Error);
    EXPECT_EQ(Request.Buttons, std::vector<TModalResult>{mrOk});
    EXPECT_TRUE(Request.Text.startsWith(Start)) << Request.Text.toStdString();
    EXPECT_GT(Request.Text.size(), Start.size() + 2); // the system's reason follows
    EXPECT_TRUE(Request.Text.endsWith(u'.'));
}

QString OpenErrorStart(const QString& Path) {
    return QStringLiteral("Cannot open file \"%1\". ").arg(QDir::toNativeSeparators(Path));
}

QString CreateErrorStart(const QString& Path) {
    return QStringLiteral("Cannot create file \"%1\". ").arg(QDir::toNativeSeparators(Path));
}

class FileErrorsTest : public FileCommandsFixture {
protected:
    // A program loaded from first.txt and then changed.
    void LoadAndChange() {
        First = PathOf("first.txt");
        WriteBytes(First, "first");
        Load(First);
        Append(QStringLiteral(" more"));
    }
    void ExpectLoadedAndChangedStill(const QString& Text = QStringLiteral("first more")) {
        EXPECT_EQ(Form1->Memo1->Text(), Text);
        EXPECT_TRUE(Form1->Memo1->Modified());
        EXPECT_EQ(FileName(), ToAnsi(First));
        EXPECT_EQ(Caption(), QStringLiteral("first.txt - Quintape"));
        EXPECT_EQ(Status(), First + QStringLiteral("を開きました"));
        EXPECT_EQ(ReadBytes(First), "first");
    }

    QString First;
};

class UnreadableFileTest : public FileErrorsTest,
                           public testing::WithParamInterface<const char*> {};

// Nothing is read from these, and none of them makes Load wait or read on
// without end.
TEST_P(UnreadableFileTest, LoadShowsTheErrorAndChangesNothing) {
    SKIP_IF_MADE_ONLY_ON_LINUX(GetParam());
    LoadAndChange();
    const QString bad = PathOf(GetParam());
    ASSERT_NO_FATAL_FAILURE(MakeFilesThatAreNoProgram(*this));

    TModalScript script;
    script.Press(mrNo).ChooseFile(bad);
    Form1->Load1->trigger();

    ASSERT_EQ(script.Shown.size(), 3u); // the question, the dialog, the error box
    ExpectErrorBox(script.Shown[2], OpenErrorStart(bad));
    ExpectLoadedAndChangedStill();
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableFileTest,
                         testing::Values("missing.txt", "folder", "pipe", "zero", "socket",
                                         "big.txt"),
                         [](const auto& Info) { return ValidName(Info.param); });

TEST_F(FileErrorsTest, SaveAsIntoAMissingFolderShowsTheErrorAndChangesNothing) {
    TypeProgram({"typed"});
    const QString bad = PathOf("missing/a.txt");

    TModalScript script;
    script.ChooseFile(bad);
    Form1->SaveAs1->trigger();
    ASSERT_EQ(script.Shown.size(), 2u);
    ExpectErrorBox(script.Shown[1], CreateErrorStart(bad));

    EXPECT_TRUE(Form1->Memo1->Modified());
    EXPECT_EQ(FileName(), NewProgramName);
    EXPECT_EQ(Caption(), QStringLiteral("Quintape"));
    EXPECT_TRUE(Status().isEmpty());
    EXPECT_TRUE(Entries().isEmpty());

    // Still without a file: Save asks for a name again.
    script.Press(mrCancel);
    Form1->Save1->trigger();
    ASSERT_EQ(script.Shown.size(), 3u);
    EXPECT_EQ(script.Shown[2].Kind, TModalKind::SaveFile);
}

// A save beyond the file size limit of the shell that started the program
// (ulimit -f): the write fails half-way, as on a full disk, and the program
// lives on to say so. The file it wrote over stays whole, and no half-written
// file is left behind.
enum class TLimitedSave { Save, SaveAsOverAnotherFile, SaveAsNewFile };

const char* NameOf(TLimitedSave Save) {
    switch (Save) {
    case TLimitedSave::Save:
        return "Save";
    case TLimitedSave::SaveAsOverAnotherFile:
        return "SaveAsOverAnotherFile";
    case TLimitedSave::SaveAsNewFile:
        return "SaveAsNewFile";
    }
    return "";
}

class LimitedSaveTest : public FileErrorsTest, public testing::WithParamInterface<TLimitedSave> {};

TEST_P(LimitedSaveTest, ShowsFileTooLargeAndKeepsEveryFileWhole) {
    SKIP_WITHOUT_FILE_SIZE_LIMIT();
    LoadAndChange();
    const QString longer = QStringLiteral("first more") + QString(5000, u'1');
    Append(QString(5000, u'1'));
    WriteBytes(PathOf("other.txt"), "other");
    const QString target = GetParam() == TLimitedSave::Save                    ? First
                           : GetParam() == TLimitedSave::SaveAsOverAnotherFile ? PathOf("other.txt")
                                                                               : PathOf("new.txt");

    TModalScript script;
    if (GetParam() == TLimitedSave::Save) {
        ASSERT_NO_FATAL_FAILURE(WithFileSizeLimit(1000, [] { Form1->Save1->trigger(); }));
    } else {
        script.ChooseFile(target);
        ASSERT_NO_FATAL_FAILURE(WithFileSizeLimit(1000, [] { Form1->SaveAs1->trigger(); }));
    }

    ASSERT_EQ(script.Shown.size(), GetParam() == TLimitedSave::Save ? 1u : 2u);
    const TModalRequest& box = script.Shown.back();
    ExpectErrorBox(box, CreateErrorStart(target));
    EXPECT_EQ(box.Text, CreateErrorStart(target) + QStringLiteral("File too large."));
    EXPECT_EQ(Entries(), (QStringList{"first.txt", "other.txt"}));
    EXPECT_EQ(ReadBytes(PathOf("other.txt")), "other");
    ExpectLoadedAndChangedStill(longer);
}

INSTANTIATE_TEST_SUITE_P(Commands, LimitedSaveTest,
                         testing::Values(TLimitedSave::Save, TLimitedSave::SaveAsOverAnotherFile,
                                         TLimitedSave::SaveAsNewFile),
                         [](const auto& Info) { return std::string(NameOf(Info.param)); });

// Yes to the question, and the save fails: the command that asked stops, so
// nothing unsaved is lost.
class FailedSaveAfterYesTest : public FileErrorsTest,
                               public testing::WithParamInterface<TFileCommand> {};

TEST_P(FailedSaveAfterYesTest, AbandonsTheCommand) {
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("sub")));
    const QString path = PathOf("sub/a.txt");
    const QString next = PathOf("next.txt");
    WriteBytes(path, "a");
    WriteBytes(next, "next");
    Load(path);
    Append(QStringLiteral(" changed"));
    // The folder vanishes while the program is open.
    ASSERT_TRUE(QDir(Dir.path()).rename(QStringLiteral("sub"), QStringLiteral("gone")));

    TModalScript script;
    script.Press(mrYes).Press(mrOk); // the question, the error box
    if (GetParam() == TFileCommand::Load)
        script.ChooseFile(next);
    RunCommand(GetParam());

    ASSERT_EQ(script.Shown.size(), 2u);
    ExpectErrorBox(script.Shown[1], CreateErrorStart(path));
    EXPECT_EQ(script.Pending(), GetParam() == TFileCommand::Load ? 1u : 0u);
    EXPECT_EQ(Form1->Memo1->Text(), QStringLiteral("a changed"));
    EXPECT_TRUE(Form1->Memo1->Modified());
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_EQ(ReadBytes(PathOf("gone/a.txt")), "a");
}

INSTANTIATE_TEST_SUITE_P(Commands, FailedSaveAfterYesTest,
                         testing::Values(TFileCommand::New, TFileCommand::Load,
                                         TFileCommand::Close),
                         [](const auto& Info) { return std::string(NameOf(Info.param)); });

TEST_F(FileErrorsTest, CloseQueryThatFailsLeavesCanCloseFalse) {
    const QString path = PathOf("missing/a.txt");
    TypeProgram({"typed"});
    TModalScript script;
    script.Press(mrYes).ChooseFile(path);
    bool canClose = true;
    try {
        Form1->FormCloseQuery(Form1, canClose);
    } catch (const Exception&) {
    }
    EXPECT_FALSE(canClose);
}

} // namespace
