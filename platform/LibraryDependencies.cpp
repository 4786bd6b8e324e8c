#include "platform/LibraryDependencies.h"

#include "platform/FailureTexts.h"
#include "platform/LibraryFile.h"
#include "platform/ProgramPath.h"
#include "platform/Text.h"

namespace platform {

std::optional<std::vector<std::string>> MissingDependencies(const std::string& libraryPath)
{
    const std::optional<LibraryImports> imports = ReadLibraryImportsOfFile(libraryPath);
    if (!imports)
        return std::nullopt;
    std::vector<std::string> missing;
    for (const std::string& library : imports->libraries) {
        if (!DependencyFound(library, libraryPath, *imports))
            missing.push_back(library);
    }
    return missing;
}

// A library of the other processor cannot load here whatever it imports:
// OtherProcessorLibraryText tells about it.
std::optional<std::string> MissingDependencyText(const std::string& fileName)
{
    const std::string file = FindLibraryFile(fileName);
    if (file.empty() || FileProcessor(file) != ProgramProcessor())
        return std::nullopt;
    const std::optional<std::vector<std::string>> missing = MissingDependencies(file);
    if (!missing || missing->empty())
        return std::nullopt;
    if (missing->size() == 1)
        return FormatText(FailureTexts::kMissingDependency, FileNameOf(fileName), Enumerated(*missing));
    return FormatText(FailureTexts::kMissingDependencies, FileNameOf(fileName), Enumerated(*missing));
}

}  // namespace platform
