#pragma once

#include "platform/Exception.h"

// Stands for something thrown that is not a std::exception: it carries no
// text, yet it must still be shown rather than end the program.
Exception UnknownFailure();
