/*
 * Checks the texts that the application derives for its title and error boxes, and what its
 * message boxes and file dialogs ask for and return. A TModalScript stands in for the user:
 * answers are queued with Press or ChooseFile before the call that opens a box, are used up in
 * that order, and each request is recorded in Shown. The exception tests go through Dispatch or
 * through Qt's own event delivery, and both must end in the same kind of error box.
 */
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/ModalScript.h"
#include "tests/support/CaseNames.h"
#include "tests/support/StandInFonts.h"

#include <QDir>
#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

struct TitleCase {
    const char* Name;
    const char* ExePath;
    const char* Title;
};

// googletest finds this by its name and prints the case with it in place of the raw bytes.
void PrintTo(const TitleCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class TitleFromExeNameTest : public ::testing::TestWithParam<TitleCase> {};

// The folder is dropped before the cut, so the dot in "/a.b/my.tool.bin" does not count and "my"
// is left. The first character stays as it is, so "x" is not made a capital, while "QUINTAPE.EXE"
// gives "Quintape".
TEST_P(TitleFromExeNameTest, CutsAtFirstDotAndLowersAllButFirst) {
    EXPECT_EQ(TitleFromExeName(QString::fromUtf8(GetParam().ExePath)),
              QString::fromUtf8(GetParam().Title));
}

INSTANTIATE_TEST_SUITE_P(
    Names, TitleFromExeNameTest,
    ::testing::Values(TitleCase{"NoExtension", "/opt/quintape/Quintape", "Quintape"},
                      TitleCase{"Extension", "/opt/Quintape.exe", "Quintape"},
                      TitleCase{"AllCapitals", "QUINTAPE.EXE", "Quintape"},
                      TitleCase{"DotsInFolderAndName", "/a.b/my.tool.bin", "my"},
                      TitleCase{"UnderscoreAndCapitals", "/usr/bin/ui_TESTS", "ui_tests"},
                      TitleCase{"OneLetter", "x", "x"}),
    ByName());

struct ErrorTextCase {
    const char* Name;
    const char* Message;
    const char* Shown;
};

void PrintTo(const ErrorTextCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class ErrorBoxTextTest : public ::testing::TestWithParam<ErrorTextCase> {};

// The last character is compared with the dot by its code. A slash (0x2F) lies just above the dot
// (0x2E) and gets one; a dash (0x2D), a space (0x20) and the dot itself do not. Japanese
// characters lie far above it, and an empty message stays empty.
TEST_P(ErrorBoxTextTest, AppendsDotAfterCharactersAboveDot) {
    EXPECT_EQ(ErrorBoxText(QString::fromUtf8(GetParam().Message)),
              QString::fromUtf8(GetParam().Shown));
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ErrorBoxTextTest,
    ::testing::Values(ErrorTextCase{"EndsInLetter", "cannot open", "cannot open."},
                      ErrorTextCase{"EndsInDot", "done.", "done."},
                      ErrorTextCase{"EndsInSpace", "trailing ", "trailing "},
                      ErrorTextCase{"EndsInDash", "dash-", "dash-"},
                      ErrorTextCase{"EndsInSlash", "slash/", "slash/."},
                      ErrorTextCase{"Empty", "", ""},
                      ErrorTextCase{"EndsInJapanese", "'abc' は整数ではありません",
                                    "'abc' は整数ではありません."}),
    ByName());

// The name has no dot and no capitals, so it comes through the title rule unchanged.
TEST(ApplicationTest, TitleComesFromTheTestExecutable) {
    EXPECT_EQ(Application->Title(), QStringLiteral("platform_tests"));
}

// QFontInfo tells the family that is really used, where QFont would only repeat the one asked for.
TEST(ApplicationTest, LayoutFontsResolveToTheirStandIns) {
    EXPECT_EQ(QFontInfo(LayoutFont(QStringLiteral("ＭＳ Ｐゴシック"), 12)).family(),
              GothicFamily());
    EXPECT_EQ(QFontInfo(LayoutFont(QStringLiteral("Courier"), 12)).family(), MonospaceFamily());
}

// The throw leaves the lambda before the assignment, and Dispatch turns the exception into a box
// instead of passing it on. The message ends in a letter, so the box shows it with a dot added.
TEST(ApplicationTest, ExceptionInHandlerShowsErrorBoxAndSkipsTheRest) {
    TModalScript script;
    script.Press(mrOk);
    bool after = false;
    Dispatch([&] {
        throw EFOpenError(QStringLiteral("cannot open /tmp/x"));
        after = true;
    });
    EXPECT_FALSE(after);
    ASSERT_EQ(script.Shown.size(), 1u);
    const TModalRequest& box = script.Shown[0];
    EXPECT_EQ(box.Kind, TModalKind::MessageBox);
    EXPECT_EQ(box.Caption, Application->Title());
    EXPECT_EQ(box.Text, QStringLiteral("cannot open /tmp/x."));
    EXPECT_EQ(box.Icon, TMsgIcon::Error);
    EXPECT_EQ(box.Buttons, std::vector<TModalResult>{mrOk});
}

// An event handler that throws, as a control's would.
class TThrowingObject : public QObject {
public:
    // Only QEvent::User throws, so other events that reach the object are handled as usual.
    bool event(QEvent* Event) override {
        if (Event->type() == QEvent::User)
            throw EConvertError(QStringLiteral("'x' は整数ではありません"));
        return QObject::event(Event);
    }
};

// sendEvent calls the handler directly, without Dispatch in the test, so the exception has to be
// caught on the application's own delivery path. The event may live on the stack because
// sendEvent, unlike postEvent, does not take ownership of it.
TEST(ApplicationTest, MessageDispatchCatchesExceptionsOfEventHandlers) {
    TModalScript script;
    TThrowingObject object;
    QEvent event(QEvent::User);
    EXPECT_NO_THROW(QCoreApplication::sendEvent(&object, &event));
    ASSERT_EQ(script.Shown.size(), 1u);
    EXPECT_EQ(script.Shown[0].Text, QStringLiteral("'x' は整数ではありません."));
    EXPECT_EQ(script.Shown[0].Icon, TMsgIcon::Error);
}

// Dispatch lets a std::runtime_error through to its caller and shows no box for it.
TEST(ApplicationTest, OtherExceptionsAreNotCaught) {
    TModalScript script;
    EXPECT_THROW(Dispatch([] { throw std::runtime_error("not ours"); }), std::runtime_error);
    EXPECT_TRUE(script.Shown.empty());
}

TEST(ShowMessageTest, OneOkButtonNoIconCaptionedWithTitle) {
    TModalScript script;
    script.Press(mrOk);
    ShowMessage(QStringLiteral("Table Overflow!!"));
    ASSERT_EQ(script.Shown.size(), 1u);
    const TModalRequest& box = script.Shown[0];
    EXPECT_EQ(box.Kind, TModalKind::MessageBox);
    EXPECT_EQ(box.Caption, Application->Title());
    EXPECT_EQ(box.Text, QStringLiteral("Table Overflow!!"));
    EXPECT_EQ(box.Icon, TMsgIcon::None);
    EXPECT_EQ(box.Buttons, std::vector<TModalResult>{mrOk});
    // Zero shows that the box took the queued mrOk and did not fall back on the answer for an
    // empty script.
    EXPECT_EQ(script.Unanswered, 0);
}

TEST(MessageBoxTest, ReturnsTheButtonPressedAndShowsTheRequest) {
    const std::vector<TModalResult> yesNoCancel{mrYes, mrNo, mrCancel};
    // Each pass has a script of its own, so Shown holds just the one request. The default button
    // stays mrYes whatever the answer, which keeps the two apart.
    for (TModalResult answer : yesNoCancel) {
        TModalScript script;
        script.Press(answer);
        EXPECT_EQ(MessageBox(nullptr, QStringLiteral("save?"), QStringLiteral("Quintape"),
                             yesNoCancel, TMsgIcon::Question, mrYes),
                  answer);
        ASSERT_EQ(script.Shown.size(), 1u);
        EXPECT_EQ(script.Shown[0].Buttons, yesNoCancel);
        EXPECT_EQ(script.Shown[0].DefaultButton, mrYes);
        EXPECT_EQ(script.Shown[0].Icon, TMsgIcon::Question);
    }
}

// With nothing queued the box returns mrCancel and not its default button mrYes, so a question
// that a test did not expect cannot pass as a yes.
TEST(ModalScriptTest, UnansweredQuestionIsCancelledAndCounted) {
    TModalScript script;
    EXPECT_EQ(MessageBox(nullptr, QStringLiteral("?"), QStringLiteral("t"), {mrYes, mrNo, mrCancel},
                         TMsgIcon::Question, mrYes),
              mrCancel);
    EXPECT_EQ(script.Unanswered, 1);
}

TEST(FileDialogTest, OpensInInitialDirThenWhereTheLastFileWas) {
    // Absolute paths on the drive the tests run on (Windows has no "/home").
    const auto at = [](const char* Path) { return QDir::rootPath() + QString::fromUtf8(Path); };
    TModalScript script;
    TOpenDialog open;
    open.InitialDir = at("opt/quintape/");
    // Three answers for the three Execute calls below: a cancel, then two files.
    script.Press(mrCancel).ChooseFile(at("home/u/progs/add.txt"));
    script.ChooseFile(at("home/u/other.txt"));

    EXPECT_FALSE(open.Execute());
    EXPECT_TRUE(open.FileName.isEmpty());
    EXPECT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName, at("home/u/progs/add.txt"));
    EXPECT_TRUE(open.Execute());

    // The cancel leaves FileName empty, so the second request still opens in InitialDir. The third
    // opens in the folder of add.txt and offers that name; other.txt, the answer to it, does not
    // show in the request.
    ASSERT_EQ(script.Shown.size(), 3u);
    EXPECT_EQ(script.Shown[0].Kind, TModalKind::OpenFile);
    EXPECT_EQ(script.Shown[0].Directory, at("opt/quintape/"));
    EXPECT_EQ(script.Shown[1].Directory, at("opt/quintape/"));
    EXPECT_EQ(script.Shown[2].Directory, at("home/u/progs"));
    EXPECT_EQ(script.Shown[2].FileName, QStringLiteral("add.txt"));
}

// The script answers both kinds of dialog through ChooseFile, so only Kind tells that this one
// saves.
TEST(FileDialogTest, SaveDialogIsASaveRequest) {
    TModalScript script;
    script.ChooseFile(QStringLiteral("/tmp/p.txt"));
    TSaveDialog save;
    EXPECT_TRUE(save.Execute());
    ASSERT_EQ(script.Shown.size(), 1u);
    EXPECT_EQ(script.Shown[0].Kind, TModalKind::SaveFile);
}

} // namespace
