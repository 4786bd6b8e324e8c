#include "tests/driver/ScratchDatabase.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>

ScratchDatabase::ScratchDatabase() {
    std::string pattern = (std::filesystem::temp_directory_path() / "driver-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("Cannot create a directory from " + pattern);
    }
    directory_ = pattern;
    path_ = directory_ / "DRIVER.FDB";
    std::filesystem::copy_file(DRIVER_TEMPLATE_PATH, path_);
}

ScratchDatabase::~ScratchDatabase() {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}
