#pragma once
// Event handlers: a handler takes the object that sent the event.
#include <QObject>
#include <functional>

using TObject = QObject;
using TNotifyEvent = std::function<void(TObject* Sender)>;
