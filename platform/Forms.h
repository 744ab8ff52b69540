#pragma once
// Windows: the main window with its client area, menu bar and status bar,
// and the dialogs shown modally.
#include "platform/Events.h"
#include "platform/Modal.h"

#include <QDialog>
#include <QFont>
#include <QMainWindow>
#include <QPushButton>
#include <functional>
#include <optional>

class TStatusBar;

// A font given as the layouts give it: a face name and a height in pixels.
QFont LayoutFont(const QString& Name, int PixelHeight);

// Places a window in the middle of the screen's work area.
void CentreOnScreen(QWidget* Window);

// The main window. Its controls stand on the client area at fixed places;
// the status bar, if there is one, is glued to the bottom edge.
class TMainForm : public QMainWindow {
public:
    explicit TMainForm(QWidget* Parent = nullptr);

    QWidget* Client() const { return FClient; }
    // Sizes the window so that its client area (status bar included, menu
    // bar not) is Width x Height.
    void SetClientSize(int Width, int Height);
    void SetStatusBar(TStatusBar* Bar, int Height);

    // Asks for a paint of the window; OnPaint runs on it.
    void Invalidate();
    // Closes the window, with the close query first.
    void Close() { close(); }

    TNotifyEvent OnPaint;
    std::function<void(TObject* Sender, bool& CanClose)> OnCloseQuery;

protected:
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    void FitClientSize();

    QWidget* FClient;
    QSize FClientSize;
    TStatusBar* FStatusBar = nullptr;
    bool FPlaced = false;
};

// A dialog window, hidden until shown modally.
class TForm : public QDialog {
public:
    explicit TForm(QWidget* Parent = nullptr);

    // Shows the form modally and waits until it is closed: mrOk when it was
    // closed with OK, mrCancel otherwise (Cancel, Esc, the close box).
    TModalResult ShowModal();

    void SetClientSize(int Width, int Height);
    // The form first shows centred on the screen, unless its layout gives
    // it a place of its own (the frame's top-left corner) here.
    void SetDesignedPosition(int Left, int Top);
    // The control that has the focus each time the form shows, whichever
    // control had it when the form last closed; an edit box's text is then
    // selected, so that typing replaces it.
    void SetFocusOnShow(QWidget* Control) { FFocusOnShow = Control; }

protected:
    void showEvent(QShowEvent* Event) override;

private:
    bool FPlaced = false;
    std::optional<QPoint> FDesignedPosition;
    QWidget* FFocusOnShow = nullptr;
};

enum TBitBtnKind { bkOK, bkCancel };

// The standard OK and Cancel buttons, with the platform's own caption and
// picture. OK is the default button and closes its form with mrOk; Cancel
// is pressed by Esc and closes it with mrCancel.
//
// A button whose caption does not fit the width it was given (a larger font,
// another style, a longer translation) grows to fit it when it shows, as much
// to the left as to the right and within its parent; one that fits keeps its
// size.
class TBitBtn : public QPushButton {
public:
    TBitBtn(TBitBtnKind Kind, TForm* Form);

protected:
    bool event(QEvent* Event) override;

private:
    void FitCaption();
};
