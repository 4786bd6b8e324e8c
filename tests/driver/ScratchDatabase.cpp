/*
 * Copies the template into directory_, which must be declared before path_.
 */
#include "tests/driver/ScratchDatabase.h"

ScratchDatabase::ScratchDatabase() : path_(directory_.Path() / "DRIVER.FDB")
{
    std::filesystem::copy_file(DRIVER_TEMPLATE_PATH, path_);
}
