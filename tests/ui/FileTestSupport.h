#pragma once
// What the file command tests share: a folder of their own, files written and
// read byte for byte, and the commands run as the menu runs them.
#include "UiTestSupport.h"

#include "platform/AnsiText.h"
#include "tests/support/TestFolder.h"

#include <QDir>
#include <ostream>
#include <string>

class FileCommandsFixture : public MainWindowTest, public TTestFolder {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(Dir.isValid());
    }

    // File > Load with Path chosen in the dialog; the box must not be marked
    // as modified, or the save question would come first.
    void Load(const QString& Path) {
        ASSERT_FALSE(Form1->Memo1->Modified());
        TModalScript script;
        script.ChooseFile(Path);
        Form1->Load1->trigger();
        ASSERT_EQ(script.Shown.size(), 1u);
        ASSERT_EQ(script.Shown[0].Kind, TModalKind::OpenFile);
    }

    // File > Save As with Path chosen in the dialog.
    void SaveAs(const QString& Path) {
        TModalScript script;
        script.ChooseFile(Path);
        Form1->SaveAs1->trigger();
        ASSERT_EQ(script.Shown.size(), 1u);
        ASSERT_EQ(script.Shown[0].Kind, TModalKind::SaveFile);
    }

    // Types at the end of the box, as a person would.
    void Append(const QString& Text) {
        QTextCursor cursor = Form1->Memo1->textCursor();
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(Text);
    }

    static AnsiString FileName() { return TForm1Probe::FileName(*Form1); }
    static QString Caption() { return Form1->windowTitle(); }
    // The status bar names the file with the system's separators (Windows'
    // backslashes); the tests' paths have Qt's slashes.
    static QString Status() {
        const QString text = Form1->StatusBar1->SimpleText();
#ifdef _WIN32
        EXPECT_FALSE(text.contains(u'/')) << text.toStdString();
#endif
        return QDir::fromNativeSeparators(text);
    }
};

enum class TFileCommand { New, Load, Close };

// Runs the command as the user does: the menu, or the window's close box.
inline void RunCommand(TFileCommand Command) {
    switch (Command) {
    case TFileCommand::New:
        Form1->New1->trigger();
        break;
    case TFileCommand::Load:
        Form1->Load1->trigger();
        break;
    case TFileCommand::Close:
        Form1->close();
        break;
    }
}

inline const char* NameOf(TFileCommand Command) {
    switch (Command) {
    case TFileCommand::New:
        return "New";
    case TFileCommand::Load:
        return "Load";
    case TFileCommand::Close:
        return "Close";
    }
    return "";
}

inline void PrintTo(TFileCommand Command, std::ostream* Out) {
    *Out << NameOf(Command);
}

inline std::string Cp932(const char16_t* Text) {
    return EncodeText(Text, TTextEncoding::Cp932);
}
