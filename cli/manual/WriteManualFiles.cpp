// Writes the manual page and the bash completion of emptytrigger-cli, both
// made from its command table, for the build to install:
//     emptytrigger-cli-manual MAN_PAGE COMPLETION
#include "BuildVersion.h"
#include "cli/manual/BashCompletion.h"
#include "cli/manual/ManualPage.h"

#include <cstdio>
#include <fstream>

namespace {

bool Write(const char* path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (file)
        return true;
    std::fprintf(stderr, "emptytrigger-cli-manual: cannot write %s\n", path);
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: emptytrigger-cli-manual MAN_PAGE COMPLETION\n");
        return 2;
    }
    return Write(argv[1], ManualPageText(kVersion)) && Write(argv[2], BashCompletionText()) ? 0 : 1;
}
