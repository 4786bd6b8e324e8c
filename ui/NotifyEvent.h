#pragma once

#include <QObject>

#include <functional>

// The object that raised an event, as the window's handlers receive it.
using TObject = QObject;

// A handler of a plain event such as a button's click.
using TNotifyEvent = std::function<void(TObject* sender)>;
