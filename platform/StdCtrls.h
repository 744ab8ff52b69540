#pragma once
// The simple controls, as Qt has them.
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

using TLabel = QLabel;
using TEdit = QLineEdit;
using TButton = QPushButton;
using TMainMenu = QMenuBar;
using TMenu = QMenu;
using TMenuItem = QAction;

// The most that the dialogs' one-line boxes hold: Qt's own limit.
constexpr int MaxEditLength = 32767;

// A one-line box takes at most MaxLength characters. Qt would cut a longer
// paste short without a word; here a paste, drop or keystroke that would
// make the text longer is refused whole, and the error box says Refusal.
void LimitLength(TEdit* Edit, int MaxLength, const QString& Refusal);
