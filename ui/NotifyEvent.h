#pragma once

#include <functional>

// The root of the window layer's objects (forms and their controls): what an
// event's handler receives as the object that raised the event. Such objects
// have an identity of their own, so they are never copied.
class TObject {
public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
};

// A handler of a plain event such as a button's click.
using TNotifyEvent = std::function<void(TObject* sender)>;
