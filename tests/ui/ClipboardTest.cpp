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

} // namespace
