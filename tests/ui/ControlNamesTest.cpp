// Every control of every window has a name and a role that screen readers
// read, through Qt's accessibility.
#include "UiTestSupport.h"

#include <QAccessible>
#include <QDialogButtonBox>

namespace {

// The caption is read from a real button because Qt words standard buttons by platform and
// translation, so a fixed text could fail on another desktop. The ampersand that marks the
// shortcut letter is dropped, since accessible names come without it: "&Cancel" gives "Cancel".
// The box owns the button and both end here; only the string leaves.
QString PlatformCaption(QDialogButtonBox::StandardButton Button) {
    QDialogButtonBox box;
    return box.addButton(Button)->text().remove(u'&');
}

// Control and Name are functions, called when the loop reaches their row, so one column can hold
// fixed texts, captions from a button box and a text read from the label itself. Window serves
// only the failure messages.
struct TNamedControl {
    const char* Window;
    std::function<QWidget*()> Control;
    QAccessible::Role Role;
    std::function<QString()> Name;
};

QString Text(const char* Value) {
    return QString::fromUtf8(Value);
}

// The forms must exist before the loop runs, as the rows' functions reach through the form
// pointers.
TEST(ControlNames, EveryControlHasItsName) {
    CreateProgramForms();
    const auto ok = [] { return PlatformCaption(QDialogButtonBox::Ok); };
    const auto cancel = [] { return PlatformCaption(QDialogButtonBox::Cancel); };
    const std::vector<TNamedControl> controls = {
        {"main", [] { return Form1->Memo1; }, QAccessible::EditableText,
         [] { return Text("Program"); }},
        {"main", [] { return Form1->Button1; }, QAccessible::Button, [] { return Text("Start"); }},
        {"main", [] { return Form1->Button2; }, QAccessible::Button, [] { return Text("Stop"); }},
        {"main", [] { return Form1->ScrollBox1; }, QAccessible::Client,
         [] { return Text("Tape view"); }},
        {"main", [] { return Form1->Image1; }, QAccessible::Table, [] { return Text("Tape"); }},
        {"main", [] { return Form1->MainMenu1; }, QAccessible::MenuBar, [] { return Text(""); }},
        {"Table", [] { return Form2->Edit1; }, QAccessible::EditableText,
         [] { return Text("Initial State"); }},
        {"Table", [] { return Form2->Memo1; }, QAccessible::EditableText,
         [] { return Text("Initial Table"); }},
        {"Table", [] { return Form2->BitBtn1; }, QAccessible::Button, ok},
        {"Table", [] { return Form2->BitBtn2; }, QAccessible::Button, cancel},
        {"Timer", [] { return Form3->Edit1; }, QAccessible::EditableText,
         [] { return Text("Timer Interval"); }},
        {"Timer", [] { return Form3->BitBtn1; }, QAccessible::Button, ok},
        {"Timer", [] { return Form3->BitBtn2; }, QAccessible::Button, cancel},
        {"Version", [] { return Form4->BitBtn1; }, QAccessible::Button, ok},
        {"Version", [] { return Form4->Panel1; }, QAccessible::Border,
         [] { return Text("Quintape Version 1.0"); }},
        {"Version", [] { return Form4->Label1; }, QAccessible::StaticText,
         [] { return Text("Quintape Version 1.0"); }},
        {"Version", [] { return Form4->Label2; }, QAccessible::StaticText,
         [] { return Form4->Label2->text(); }},
        {"Version", [] { return Form4->Image1; }, QAccessible::Graphic,
         [] { return Text("Quintape icon"); }},
        {"Usage", [] { return Form5->Memo1; }, QAccessible::EditableText,
         [] { return Text("Usage for Quintape"); }},
        {"Usage", [] { return Form5->BitBtn1; }, QAccessible::Button, ok},
    };
    for (const TNamedControl& c : controls) {
        // Qt keeps the interface in its own cache, so it is not deleted here.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(c.Control());
        // This check ends the test because the next lines use the pointer; the two after it let
        // the loop go on, so one run reports every wrong name and role.
        ASSERT_NE(iface, nullptr) << c.Window;
        const QString expected = c.Name();
        EXPECT_EQ(iface->text(QAccessible::Name), expected)
            << c.Window << " " << expected.toStdString();
        EXPECT_EQ(iface->role(), c.Role) << c.Window << " " << expected.toStdString();
    }
    // The menu bar names its menus by their captions.
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(Form1->MainMenu1);
    QStringList menus;
    // The list keeps the order of the bar's children, so a missing, added or moved menu fails the
    // comparison.
    for (int i = 0; i < bar->childCount(); ++i)
        menus << bar->child(i)->text(QAccessible::Name);
    EXPECT_EQ(menus, QStringList({"File", "Set", "Help"}));
    DestroyProgramForms();
}

TEST(ControlNames, TheUsageTextIsReadableText) {
    CreateProgramForms();
    QAccessibleInterface* usage = QAccessible::queryAccessibleInterface(Form5->Memo1);
    // A control that offers no text gives null here, and the lines below read through this
    // pointer.
    ASSERT_NE(usage->textInterface(), nullptr);
    EXPECT_TRUE(usage->state().readOnly);
    // The end offset is exclusive, so 0 to the character count takes in the whole text.
    const QString text = usage->textInterface()->text(0, usage->textInterface()->characterCount());
    // Without a least length, two empty texts would pass the comparison that follows.
    EXPECT_GT(text.size(), 100);
    EXPECT_EQ(text, Form5->Memo1->toPlainText());
    DestroyProgramForms();
}

} // namespace
