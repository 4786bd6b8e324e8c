#pragma once

namespace platform {

// From the first call on, the user's interrupt (Ctrl+C, and on POSIX also
// SIGTERM and SIGHUP, as a terminal that closes or a session that ends sends
// them) no longer ends the process at once: it is recorded, for
// InterruptRequested to tell, so that the program can end what it is doing
// in order. Replaces whatever handled those signals before, the database
// client's own handlers included, which would otherwise shut the client down
// under a statement that is still running.
void CatchInterrupts();

// Whether an interrupt arrived since CatchInterrupts.
bool InterruptRequested();

}  // namespace platform
