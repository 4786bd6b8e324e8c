#include "platform/LibraryDependencies.h"

#include "platform/FailureTexts.h"
#include "platform/LibraryFile.h"
#include "platform/ProgramPath.h"

namespace platform {

namespace {

// "a", "a and b", "a, b and c".
std::string JoinedNames(const std::vector<std::string>& names)
{
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            joined += i + 1 == names.size() ? " and " : ", ";
        joined += names[i];
    }
    return joined;
}

}  // namespace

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
        return FormatText(kMissingDependency, FileNameOf(fileName), JoinedNames(*missing));
    return FormatText(kMissingDependencies, FileNameOf(fileName), JoinedNames(*missing));
}

}  // namespace platform
