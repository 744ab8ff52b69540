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
