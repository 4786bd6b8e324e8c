#pragma once

namespace platform {

// The signals by which the system asks a program to end: SIGTERM as the
// user's session ends (and at shutdown), SIGHUP when the terminal it was
// started from goes, SIGINT on Ctrl+C. They are taken as data, from a
// descriptor that an event loop can watch, never by a signal handler, so
// that the program ends in its own time and order.
//
// While the object lives, and after, the signals are blocked in the thread
// that made it and in every thread started from there afterwards, so make
// it before the program starts any other thread. A thread that does not
// block them could be handed one, and another library's handler would run
// there: the database client installs handlers for SIGTERM and SIGINT that
// shut its engine down, from a thread of its own, under the open
// connection.
class SessionEndSignals {
public:
    SessionEndSignals();
    // Closes the descriptor. The signals stay blocked: by then the program is
    // on its way out, and a late request to end must not reach another
    // library's handler either.
    ~SessionEndSignals();

    SessionEndSignals(const SessionEndSignals&) = delete;
    SessionEndSignals& operator=(const SessionEndSignals&) = delete;

    // Readable while one of the signals is pending.
    int Descriptor() const { return descriptor_; }

    // Takes the pending signals, without waiting; true when there was one.
    bool Take();

private:
    int descriptor_;
};

}  // namespace platform
