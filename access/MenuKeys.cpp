#include "access/MenuKeys.h"

#include "access/ReaderEvents.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QTimer>

namespace {

// Qt's own handling of Alt alone, which its style offers only where the
// desktop's menus work that way; asked of the menu bar alone, so nothing
// looks different.
class TAltNavigationStyle : public QProxyStyle {
public:
    int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                  QStyleHintReturn* Return) const override {
        if (Hint == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(Hint, Option, Widget, Return);
    }

    // The title that has the keyboard's focus on the bar (Alt alone, or Esc
    // out of a menu) is drawn as the style draws the title of an open menu;
    // some styles draw it no differently from the others, and then nothing
    // on screen shows where the focus is.
    void drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                     const QWidget* Widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(Option);
        if (Element == CE_MenuBarItem && item != nullptr && Widget != nullptr &&
            Widget->hasFocus() && (item->state & State_Selected)) {
            QStyleOptionMenuItem focused = *item;
            focused.state |= State_Sunken;
            QProxyStyle::drawControl(Element, &focused, Painter, Widget);
            return;
        }
        QProxyStyle::drawControl(Element, Option, Painter, Widget);
    }
};

bool StartsWith(const QAction* Action, QChar Letter) {
    const QString caption = Action->text();
    return !caption.isEmpty() && caption.at(0).toCaseFolded() == Letter.toCaseFolded();
}

// The letter a key event types, if it types one.
QChar TypedLetter(const QKeyEvent* Key) {
    const QString text = Key->text();
    if (text.size() != 1 || !text.at(0).isLetterOrNumber())
        return {};
    return text.at(0);
}

class TMenuKeys : public QObject {
public:
    explicit TMenuKeys(QMenuBar* Bar) : QObject(Bar), FBar(Bar) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() != QEvent::KeyPress || !Watched->isWidgetType())
            return false;
        auto* key = static_cast<QKeyEvent*>(Event);
        auto* widget = static_cast<QWidget*>(Watched);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        const bool alt =
            (mods & Qt::AltModifier) && !(mods & (Qt::ControlModifier | Qt::MetaModifier));

        if (auto* menu = qobject_cast<QMenu*>(widget); menu && Owns(menu)) {
            // Qt moves to the neighbouring menu, or closes this one, itself;
            // readers hear where that left the focus once it is settled.
            if (mods == Qt::NoModifier &&
                (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)) {
                QTimer::singleShot(0, this, [this] { TellOpenMenuItem(); });
                return false;
            }
            if (mods == Qt::NoModifier && key->key() == Qt::Key_Escape) {
                QTimer::singleShot(0, this, [this] { TellBarFocus(); });
                return false;
            }
            const QChar letter = TypedLetter(key);
            return !letter.isNull() &&
                   (mods == Qt::NoModifier || alt || mods == Qt::ShiftModifier) &&
                   ChooseItem(menu, letter);
        }
        if (widget->window() == FBar->window()) {
            if (key->key() == Qt::Key_F10 && mods == Qt::NoModifier) {
                OpenFirstMenu();
                return true;
            }
            const QChar letter = TypedLetter(key);
            if (!letter.isNull() && (alt || (widget == FBar && mods == Qt::NoModifier))) {
                if (QAction* menu = MenuFor(letter))
                    FBar->setActiveAction(menu);
                return true;
            }
        }
        // Elsewhere Alt with a letter is a shortcut or nothing, never text.
        return alt && !TypedLetter(key).isNull();
    }

private:
    bool Owns(const QMenu* Menu) const {
        for (const QAction* action : FBar->actions())
            if (action->menu() == Menu)
                return true;
        return false;
    }

    QAction* MenuFor(QChar Letter) const {
        for (QAction* action : FBar->actions())
            if (action->isVisible() && action->isEnabled() && StartsWith(action, Letter))
                return action;
        return nullptr;
    }

    void OpenFirstMenu() {
        if (!FBar->actions().isEmpty())
            FBar->setActiveAction(FBar->actions().first());
    }

    // A menu that opens by Left or Right has its first item highlighted
    // without telling readers, and the menu that closed has just handed the
    // focus back to the window's control: readers hear last of the item.
    void TellOpenMenuItem() {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || !Owns(menu) || !ReadersListen())
            return;
        QAction* item = menu->activeAction();
        if (item == nullptr)
            return;
        QAccessibleEvent focus(menu, QAccessible::Focus);
        focus.setChild(static_cast<int>(menu->actions().indexOf(item)));
        TellReaders(focus);
    }

    // After Esc: the menu's title stays highlighted on the bar, or, when the
    // bar has let go, the focus is back on the control it came from.
    void TellBarFocus() {
        if (QApplication::activePopupWidget() != nullptr || !ReadersListen())
            return;
        if (QAction* title = FBar->activeAction()) {
            QAccessibleEvent focus(FBar, QAccessible::Focus);
            focus.setChild(static_cast<int>(FBar->actions().indexOf(title)));
            TellReaders(focus);
        } else if (QWidget* control = QApplication::focusWidget()) {
            QAccessibleEvent focus(control, QAccessible::Focus);
            TellReaders(focus);
        }
    }

    static bool ChooseItem(QMenu* Menu, QChar Letter) {
        QList<QAction*> matches;
        for (QAction* action : Menu->actions())
            if (!action->isSeparator() && action->isVisible() && action->isEnabled() &&
                StartsWith(action, Letter))
                matches.append(action);
        if (matches.isEmpty())
            return true; // a letter that names no item does nothing
        const qsizetype current = matches.indexOf(Menu->activeAction());
        Menu->setActiveAction(matches.at((current + 1) % matches.size()));
        if (matches.size() == 1) {
            // As Enter on it would, so the menus close first.
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(Menu, &enter);
        }
        return true;
    }

    QPointer<QMenuBar> FBar;
};

} // namespace

void UseMenuKeys(QMenuBar* Bar) {
    auto* style = new TAltNavigationStyle;
    style->setParent(Bar);
    Bar->setStyle(style);
    new TMenuKeys(Bar);
}
