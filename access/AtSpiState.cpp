#include "access/AtSpiState.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace {

// Qt's bridge names its connection so; the objects' paths and the event's
// arguments are the ones the bridge uses for the states it does pass on.
const QString BridgeConnection = QStringLiteral("a11y");
const QString ObjectPathPrefix = QStringLiteral("/org/a11y/atspi/accessible/");
const QString RootPath = QStringLiteral("/org/a11y/atspi/accessible/root");

// An AT-SPI object reference: the bus name and the object's path.
struct TAtSpiReference {
    QString Service;
    QDBusObjectPath Path;
};

QDBusArgument& operator<<(QDBusArgument& Argument, const TAtSpiReference& Reference) {
    Argument.beginStructure();
    Argument << Reference.Service << Reference.Path;
    Argument.endStructure();
    return Argument;
}

const QDBusArgument& operator>>(const QDBusArgument& Argument, TAtSpiReference& Reference) {
    Argument.beginStructure();
    Argument >> Reference.Service >> Reference.Path;
    Argument.endStructure();
    return Argument;
}

} // namespace

Q_DECLARE_METATYPE(TAtSpiReference)

void SendAtSpiStateChanged(QAccessibleInterface* Object, const char* State, bool On) {
    if (Object == nullptr || !QAccessible::isActive())
        return;
    QDBusConnection bus(BridgeConnection);
    if (!bus.isConnected())
        return;
    static const QMetaType registered = qDBusRegisterMetaType<TAtSpiReference>();
    Q_UNUSED(registered);

    const QString path = ObjectPathPrefix + QString::number(QAccessible::uniqueId(Object));
    QDBusMessage signal = QDBusMessage::createSignal(
        path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("StateChanged"));
    const TAtSpiReference root{bus.baseService(), QDBusObjectPath(RootPath)};
    signal << QString::fromLatin1(State) << int(On ? 1 : 0) << 0
           << QVariant::fromValue(QDBusVariant(QVariant::fromValue(0)))
           << QVariant::fromValue(root);
    bus.send(signal);
}
