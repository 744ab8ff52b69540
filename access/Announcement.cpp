/*
 * Gives the announcement widget an interface with the notification role, named by the stored text,
 * and raises the events that make readers fetch it. The constructor installs the factory before it
 * drops an interface made too early, so the next query builds the right one.
 */
#include "access/Announcement.h"

#include "access/ReaderEvents.h"

#include <QAccessibleWidget>

namespace {

class TAccessibleAnnouncement : public QAccessibleWidget {
public:
    explicit TAccessibleAnnouncement(TAnnouncement* Announcement)
        : QAccessibleWidget(Announcement, QAccessible::Notification) {}

    QString text(QAccessible::Text Kind) const override {
        if (Kind == QAccessible::Name)
            return static_cast<const TAnnouncement*>(object())->Text();
        return {};
    }
};

QAccessibleInterface* AnnouncementFactory(const QString&, QObject* Object) {
    // The class has no Q_OBJECT, so qobject_cast could not recognise it.
    if (auto* announcement = dynamic_cast<TAnnouncement*>(Object))
        return new TAccessibleAnnouncement(announcement);
    return nullptr;
}

} // namespace

TAnnouncement::TAnnouncement(QWidget* Parent) : QWidget(Parent) {
    static const bool installed = (QAccessible::installFactory(AnnouncementFactory), true);
    Q_UNUSED(installed);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // One pixel, so that it counts as showing; it paints nothing.
    setGeometry(0, 0, 1, 1);
    // An interface Qt made while this was still a plain widget is not ours.
    QAccessibleInterface* known = QAccessible::queryAccessibleInterface(this);
    if (known != nullptr && known->role() != QAccessible::Notification)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
}

void TAnnouncement::Announce(const QString& Text) {
    // Stored even when nobody listens, so a reader started later still finds the current name.
    FText = Text;
    if (!ReadersListen())
        return;
    // The name goes first, so a reader that caches names has the new one when the object shows.
    QAccessibleEvent name(this, QAccessible::NameChanged);
    TellReaders(name);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    TellReaders(shown);
}
