#include "platform/LibraryDependencies.h"

#include "platform/Folder.h"
#include "platform/ProgramPath.h"

#include <dlfcn.h>

namespace platform {

namespace {

// One of the library's own folders with "$ORIGIN" (or "${ORIGIN}") made the
// library's folder, as the loader makes it; nullopt for a folder with
// another of the loader's words ($LIB, $PLATFORM), which stand for what
// only the loader knows.
std::optional<std::string> ExpandedFolder(const std::string& folder, const std::string& origin)
{
    std::string expanded;
    for (std::size_t i = 0; i < folder.size();) {
        if (folder[i] != '$') {
            expanded += folder[i++];
        } else if (folder.compare(i, 7, "$ORIGIN") == 0) {
            expanded += origin;
            i += 7;
        } else if (folder.compare(i, 9, "${ORIGIN}") == 0) {
            expanded += origin;
            i += 9;
        } else {
            return std::nullopt;
        }
    }
    return expanded;
}

}  // namespace

// Where the loader looks for a library's own imports: a name with a slash
// is a path, taken as it is; any other is looked for in the library's own
// folders (DT_RUNPATH, or DT_RPATH), then by the system's own search
// (LD_LIBRARY_PATH, the loader's cache, the default folders), which dlopen
// makes. dlopen is asked only for the imported library, never for the
// library itself, whose loading is what failed; one already loaded is found
// without loading it again, and one that loads is closed again at once.
bool DependencyFound(const std::string& name, const std::string& libraryPath, const LibraryImports& imports)
{
    if (name.find('/') != std::string::npos)
        return IsFile(name);
    const std::string folder = FolderOf(libraryPath);
    const std::string origin = folder.empty() ? "." : folder;
    for (const std::string& searchFolder : imports.searchFolders) {
        const std::optional<std::string> expanded = ExpandedFolder(searchFolder, origin);
        // A folder only the loader can name may hold it: nothing to tell.
        if (!expanded || IsFile(*expanded + "/" + name))
            return true;
    }
    void* loaded = dlopen(name.c_str(), RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
    if (loaded == nullptr)
        loaded = dlopen(name.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (loaded == nullptr)
        return false;
    dlclose(loaded);
    return true;
}

}  // namespace platform
