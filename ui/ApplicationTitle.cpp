#include "ui/ApplicationTitle.h"

#include "platform/CodePage.h"
#include "platform/ProgramPath.h"

std::string ApplicationTitle(std::string_view programPath)
{
    // A full stop is never the second byte of a double-byte character.
    const std::string name = platform::FileNameOf(programPath);
    return platform::LowerCaseAfterFirstCharacter(std::string_view(name).substr(0, name.find('.')));
}
