// Paste into every text box of the program, whatever the clipboard holds:
// text goes in as typed text, and anything else, or nothing at all (an empty
// desktop clipboard offers no format), is ignored.
#include "UiTestSupport.h"

#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <functional>
#include <ostream>

namespace {

enum class TBox { ProgramBox, InitialState, TapeBox, TimerInterval };
enum class TClipboard { Empty, Image, Html, Text };
enum class TPasteKey { CtrlV, ShiftInsert };

const QString Pasted = QStringLiteral("q0 1 X\nq1 R");

QMimeData* ClipboardContents(TClipboard Kind) {
    auto* data = new QMimeData;
    switch (Kind) {
    case TClipboard::Empty:
        break;
    case TClipboard::Image: {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        data->setImageData(image);
        break;
    }
    case TClipboard::Html:
        data->setHtml(QStringLiteral("<b>q0</b>"));
        break;
    case TClipboard::Text:
        data->setText(Pasted);
        break;
    }
    return data;
}

QWidget* BoxOf(TBox Box) {
    switch (Box) {
    case TBox::ProgramBox:
        return Form1->Memo1;
    case TBox::InitialState:
        return Form2->Edit1;
    case TBox::TapeBox:
        return Form2->Memo1;
    case TBox::TimerInterval:
        return Form3->Edit1;
    }
    return nullptr;
}

QString TextOf(QWidget* Box) {
    if (auto* memo = dynamic_cast<TMemo*>(Box))
        return memo->Text();
    return static_cast<QLineEdit*>(Box)->text();
}

bool ModifiedMark(QWidget* Box) {
    if (auto* memo = dynamic_cast<TMemo*>(Box))
        return memo->Modified();
    return static_cast<QLineEdit*>(Box)->isModified();
}

const char* NameOf(TBox Box) {
    const char* const names[] = {"ProgramBox", "InitialState", "TapeBox", "TimerInterval"};
    return names[static_cast<int>(Box)];
}
const char* NameOf(TClipboard Kind) {
    const char* const names[] = {"Empty", "Image", "Html", "Text"};
    return names[static_cast<int>(Kind)];
}
const char* NameOf(TPasteKey Key) {
    return Key == TPasteKey::CtrlV ? "CtrlV" : "ShiftInsert";
}

class PasteTest : public MainWindowTest,
                  public testing::WithParamInterface<std::tuple<TBox, TClipboard, TPasteKey>> {};

TEST_P(PasteTest, TakesTextAndIgnoresAnythingElse) {
    const auto [boxKind, clipboard, key] = GetParam();
    QWidget* box = BoxOf(boxKind);
    box->window()->show();
    QApplication::setActiveWindow(box->window());
    box->setFocus();
    // The box as the user left it, the cursor at the end.
    if (auto* memo = dynamic_cast<TMemo*>(box)) {
        memo->SetText(QStringLiteral("old"));
        memo->moveCursor(QTextCursor::End);
    } else {
        auto* edit = static_cast<QLineEdit*>(box);
        edit->setText(QStringLiteral("old"));
        edit->setModified(false);
        edit->end(false);
    }
    QApplication::clipboard()->setMimeData(ClipboardContents(clipboard));

    QKeyEvent press(QEvent::KeyPress, key == TPasteKey::CtrlV ? Qt::Key_V : Qt::Key_Insert,
                    key == TPasteKey::CtrlV ? Qt::ControlModifier : Qt::ShiftModifier);
    QCoreApplication::sendEvent(box, &press);

    if (clipboard == TClipboard::Text) {
        EXPECT_EQ(TextOf(box), QStringLiteral("old") + Pasted);
        EXPECT_TRUE(ModifiedMark(box));
    } else {
        EXPECT_EQ(TextOf(box), QStringLiteral("old"));
        EXPECT_FALSE(ModifiedMark(box));
    }
    box->window()->hide();
}

INSTANTIATE_TEST_SUITE_P(Boxes, PasteTest,
                         testing::Combine(testing::Values(TBox::ProgramBox, TBox::InitialState,
                                                          TBox::TapeBox, TBox::TimerInterval),
                                          testing::Values(TClipboard::Empty, TClipboard::Image,
                                                          TClipboard::Html, TClipboard::Text),
                                          testing::Values(TPasteKey::CtrlV,
                                                          TPasteKey::ShiftInsert)),
                         [](const auto& Info) {
                             return std::string(NameOf(std::get<0>(Info.param))) + "_" +
                                    NameOf(std::get<1>(Info.param)) + "_" +
                                    NameOf(std::get<2>(Info.param));
                         });

// The program box never holds more than a program file may be, so every file
// the program writes, Load takes again. A paste past the limit is refused
// whole, with the error box naming the limit; the box keeps its text and
// its modified mark.
struct TLimitCase {
    const char* Name;
    QString Before;
    // Made when the case runs: gtest makes every case's parameters as the
    // program starts, and some of these are tens of megabytes.
    QString (*Pasted)();
    const char* Refusal; // a part of the error box's text; none when taken
};

void PrintTo(const TLimitCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class PasteLimitTest : public MainWindowTest, public testing::WithParamInterface<TLimitCase> {};

TEST_P(PasteLimitTest, TakesThePasteWholeOrNotAtAll) {
    const TLimitCase& c = GetParam();
    TMemo* box = Form1->Memo1;
    box->SetText(c.Before);
    box->moveCursor(QTextCursor::End);
    const QString pasted = c.Pasted();
    QApplication::clipboard()->setText(pasted);

    TModalScript script;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::sendEvent(box, &press);

    if (c.Refusal == nullptr) {
        EXPECT_TRUE(script.Shown.empty());
        EXPECT_EQ(box->document()->characterCount() - 1, c.Before.size() + pasted.size());
        EXPECT_TRUE(box->Modified());
    } else {
        ASSERT_EQ(script.Shown.size(), 1u);
        EXPECT_EQ(script.Shown[0].Kind, TModalKind::MessageBox);
        EXPECT_EQ(script.Shown[0].Icon, TMsgIcon::Error);
        EXPECT_TRUE(script.Shown[0].Text.contains(QString::fromUtf8(c.Refusal)))
            << script.Shown[0].Text.toStdString();
        EXPECT_EQ(box->Text(), c.Before);
        EXPECT_FALSE(box->Modified());
    }
    QApplication::clipboard()->clear();
}

// Count lines of Line and a line break.
QString Lines(int Count, const QString& Line) {
    return QString(Count, u'x').replace(QStringLiteral("x"), Line + u'\n');
}

// 4,096 lines of 1,022 characters and a line break are 4 MB with CR LF.
QString FullProgram() {
    return Lines(4096, QString(1022, u'a'));
}

const char* const TooLarge = "4194304 bytes (4 MB)";

INSTANTIATE_TEST_SUITE_P(
    Pastes, PasteLimitTest,
    testing::Values(
        TLimitCase{"FiftyMegabytes", QStringLiteral("old"), [] { return Lines(12800, QString(4095, u'a')); },
                   TooLarge},
        TLimitCase{"OneByteTooMany", QStringLiteral("ab"), [] { return FullProgram().mid(1); }, TooLarge},
        // Fewer characters than the limit, but two bytes each in UTF-8,
        // which CP932 cannot hold them without.
        TLimitCase{"AccentsTakeTwoBytes", QString(), [] { return Lines(2100, QString(1000, QChar(0xE9))); },
                   TooLarge},
        TLimitCase{"UpToTheLimit", QStringLiteral("a"), [] { return FullProgram().mid(1); }, nullptr},
        // Lines that the box would lay out for minutes.
        TLimitCase{"FiftyMegabytesOnOneLine", QStringLiteral("old"),
                   [] { return QString(50 * 1024 * 1024, u'a'); },
                   "a line would then have 52428803 characters, more than the 8192"},
        TLimitCase{"PasteLengthensALine", QString(4000, u'a'), [] { return QString(4193, u'b'); },
                   "a line would then have 8193 characters"},
        TLimitCase{"LongestLine", QStringLiteral("\n"), [] { return QString(8192, u'b'); }, nullptr},
        TLimitCase{"TooManyLines", QStringLiteral("old"), [] { return Lines(20001, QStringLiteral("q")); },
                   "the box would then have 20001 lines, more than the 20000"},
        TLimitCase{"AsManyLinesAsItHolds", QStringLiteral("old\n"), [] { return Lines(19999, QStringLiteral("q")); },
                   nullptr}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The dialogs' one-line boxes refuse a paste longer than they hold, with the
// error box, instead of cutting it short; the tape box one that no tape could
// hold.
TEST_F(MainWindowTest, DialogBoxesRefuseWhatTheyCouldNeverHold) {
    struct TCase {
        QWidget* Box;
        QString Pasted;
        const char* Refusal;
    };
    for (const TCase& c :
         {TCase{Form2->Edit1, QString(40000, u'q'), "the state box holds at most 32767"},
          TCase{Form3->Edit1, QString(40000, u'1'), "the interval box holds at most 32767"},
          TCase{Form2->Memo1, QString(50 * 1024 * 1024, u'1'),
                "the tape box would then have more than 599 lines"},
          TCase{Form2->Memo1, QString(600, u'x').replace(u'x', QStringLiteral("1\n")),
                "the tape box would then have more than 599 lines"}}) {
        const QString before = TextOf(c.Box);
        QApplication::clipboard()->setText(c.Pasted);
        TModalScript script;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::sendEvent(c.Box, &press);
        QCoreApplication::processEvents(); // the one-line boxes tell it afterwards
        EXPECT_EQ(TextOf(c.Box), before);
        ASSERT_EQ(script.Shown.size(), 1u);
        EXPECT_TRUE(script.Shown[0].Text.contains(QString::fromUtf8(c.Refusal)))
            << script.Shown[0].Text.toStdString();
    }
    // Up to the limits they are taken.
    for (const TCase& c : {TCase{Form2->Edit1, QString(32767, u'q'), nullptr},
                           TCase{Form2->Memo1, QString(599, u'x').replace(u'x', QStringLiteral("1\n")),
                                 nullptr}}) {
        if (auto* memo = dynamic_cast<TMemo*>(c.Box))
            memo->Clear();
        else
            static_cast<QLineEdit*>(c.Box)->clear();
        QApplication::clipboard()->setText(c.Pasted);
        TModalScript script;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::sendEvent(c.Box, &press);
        QCoreApplication::processEvents();
        EXPECT_EQ(TextOf(c.Box), c.Pasted);
        EXPECT_TRUE(script.Shown.empty());
    }
    QApplication::clipboard()->clear();
}

} // namespace
