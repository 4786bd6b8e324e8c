/*
 * Makes a new exception with fixed text on each call.
 */
#include "ui/UnknownFailure.h"

Exception UnknownFailure()
{
    return Exception("Unknown failure");
}
