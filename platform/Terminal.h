#pragma once

namespace platform {

enum class StandardStream { Output, Error };

// Whether the stream goes to a terminal (a console window on Windows) rather
// than to a file or a pipe.
bool IsTerminal(StandardStream stream);

}  // namespace platform
