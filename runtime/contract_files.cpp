// The host contract's file search: the support folders of our host are the working drawing's
// folder and the resource folders of the loaded modules.

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "framework/dialog_framework.h"
#include "host/aced.h"
#include "host/adscodes.h"
#include "runtime/host_context.h"

namespace {

// The drawing's folder comes first, then the modules' folders in the framework's order; an unnamed
// drawing adds none. A drawing name without a folder, such as "a.dwg", gives an empty path, which
// makes the search look in the working directory.
std::vector<std::filesystem::path> supportFolders(const fennimar::HostContext& context) {
    std::vector<std::filesystem::path> folders;
    if (!context.drawingFileName().empty()) {
        folders.push_back(std::filesystem::path(context.drawingFileName()).parent_path());
    }
    const std::vector<std::filesystem::path> resources =
        context.dialogFramework().resourceFolders();
    folders.insert(folders.end(), resources.begin(), resources.end());
    return folders;
}

}  // namespace

// The first folder that holds the file wins, so one beside the drawing hides a module's file of
// the same name. The buffer is written only on RTNORM.
int acedFindFile(const char* fname, char* result, std::size_t bufsize) {
    const fennimar::HostContext* const context = fennimar::currentHostContextIfAny();
    if (context == nullptr || fname == nullptr || *fname == '\0' || result == nullptr ||
        bufsize == 0) {
        return RTERROR;
    }
    const std::filesystem::path name(fname);
    if (name.is_absolute()) {
        return RTERROR;
    }
    for (const std::filesystem::path& folder : supportFolders(*context)) {
        const std::filesystem::path candidate = folder / name;
        std::error_code error;
        // With the error code, a folder that cannot be read counts as a miss instead of throwing.
        if (!std::filesystem::is_regular_file(candidate, error)) {
            continue;
        }
        const std::string text = candidate.string();
        // The terminator needs a byte too: a path of 10 characters takes a bufsize of 11.
        if (text.size() >= bufsize) {
            return RTERROR;
        }
        text.copy(result, text.size());
        result[text.size()] = '\0';
        return RTNORM;
    }
    return RTERROR;
}
