#include "version/VersionText.h"

#include "BuildCommit.h"
#include "BuildVersion.h"

std::string_view BuildCommit()
{
    return kBuildCommit;
}

std::string VersionText(std::string_view program)
{
    std::string text(program);
    text.append(" ").append(kVersion).append(" (commit ").append(kBuildCommit).append(")");
    return text;
}
