#pragma once
// Every modal question the program asks (forms shown modally, message boxes,
// file dialogs) goes through RunModal. The real handler shows real windows;
// a test installs its own handler and answers as a person would.
#include <QString>
#include <vector>

class QDialog;
class QWidget;

enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

enum class TModalKind { Form, MessageBox, OpenFile, SaveFile };

enum class TMsgIcon { None, Error, Warning, Information, Question };

struct TModalRequest {
    TModalKind Kind = TModalKind::MessageBox;
    QWidget* Owner = nullptr;            // the window the question belongs to, if any
    QDialog* Form = nullptr;             // Form: the form to show
    QString Caption;                     // title bar text
    QString Text;                        // MessageBox: the message
    TMsgIcon Icon = TMsgIcon::None;      // MessageBox
    std::vector<TModalResult> Buttons;   // MessageBox: from left to right
    TModalResult DefaultButton = mrNone; // MessageBox: the button Enter presses
    QString Directory;                   // file dialogs: the folder it opens in
    QString FileName;                    // file dialogs: the file name proposed
};

struct TModalAnswer {
    TModalResult Result = mrCancel;
    QString FileName; // file dialogs: the chosen full path when Result is mrOk
};

class TModalHandler {
public:
    virtual ~TModalHandler() = default;
    virtual TModalAnswer Run(const TModalRequest& Request) = 0;
};

// Shows the request modally and waits for the answer. Timer ticks and paints
// go on being delivered while it waits.
TModalAnswer RunModal(const TModalRequest& Request);

// Installs a handler in place of the real windows; nullptr restores them.
// Returns the handler that was installed before.
TModalHandler* SetModalHandler(TModalHandler* Handler);
