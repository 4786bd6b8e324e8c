/*
 * Asks _isatty about the stream's descriptor; its yes is any nonzero value.
 */
#include "platform/Terminal.h"

#include <io.h>

#include <cstdio>

namespace platform {

bool IsTerminal(StandardStream stream)
{
    return _isatty(_fileno(stream == StandardStream::Output ? stdout : stderr)) != 0;
}

}  // namespace platform
