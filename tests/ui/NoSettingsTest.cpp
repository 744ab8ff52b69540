// The program keeps no settings: using both file dialogs, for real, leaves the
// user's home folder as empty as it was. The home is a folder of the test's
// own, set before the application object exists, as a session's is.
#include "UiTestSupport.h"

#include "tests/support/ApplicationEnvironment.h"
#include "tests/support/TestFolder.h"

#include <QDirIterator>
#include "tests/support/QtFileDialog.h"

#include <QFileDialog>
#include <memory>

namespace {

QTemporaryDir* Home = nullptr;

class THomeEnvironment : public TApplicationEnvironment {
public:
    THomeEnvironment() : TApplicationEnvironment("home_tests") {}

    void SetUp() override {
        FHome = std::make_unique<QTemporaryDir>();
        Home = FHome.get();
        ASSERT_TRUE(Home->isValid());
        const QByteArray home = Home->path().toLocal8Bit();
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", home + "/.config");
        qputenv("XDG_DATA_HOME", home + "/.local/share");
        qputenv("XDG_STATE_HOME", home + "/.local/state");
        NewProgramName = UnicodeToAnsi(u"新規プログラム");
        TApplicationEnvironment::SetUp();
    }
    void TearDown() override {
        TApplicationEnvironment::TearDown();
        Home = nullptr;
        FHome.reset();
    }

private:
    std::unique_ptr<QTemporaryDir> FHome;
};

const auto* const Environment = testing::AddGlobalTestEnvironment(new THomeEnvironment);

QStringList HomeEntries() {
    QStringList entries;
    QDirIterator it(Home->path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << it.next();
    return entries;
}

// Runs the command and chooses Path in its real file dialog, as the user
// does; an empty Path cancels the dialog.
void ChooseInDialog(QAction* Command, const QString& Path) {
    bool shown = false;
    WhenModalShows<QFileDialog>([&](QFileDialog* Dialog) {
        shown = true;
        if (Path.isEmpty()) {
            Dialog->reject();
            return;
        }
        Dialog->selectFile(Path);
        static_cast<QDialog*>(Dialog)->accept(); // as the Open or Save button does
    });
    Command->trigger();
    ASSERT_TRUE(shown);
}

class NoSettingsTest : public MainWindowTest, public TTestFolder {};

TEST_F(NoSettingsTest, BothFileDialogsLeaveTheHomeFolderEmpty) {
    SKIP_WITHOUT_QT_FILE_DIALOG();
    ASSERT_TRUE(Dir.isValid());
    ASSERT_EQ(HomeEntries().join(u'\n').toStdString(), "");
    const QString program = PathOf("program.txt");
    const QString copy = PathOf("copy.txt");
    WriteBytes(program, "q0 1 1 q0 R");

    ChooseInDialog(Form1->Load1, program);
    ASSERT_EQ(Form1->Memo1->Text(), QStringLiteral("q0 1 1 q0 R"));
    ChooseInDialog(Form1->SaveAs1, copy);
    EXPECT_EQ(ReadBytes(copy), "q0 1 1 q0 R");
    ChooseInDialog(Form1->Load1, QString());

    EXPECT_EQ(HomeEntries().join(u'\n').toStdString(), "");
}

} // namespace
