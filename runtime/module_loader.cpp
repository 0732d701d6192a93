/*
 * Brings shared libraries into the host and takes them out again through dlopen, dlsym and
 * dlclose. load opens the file, checks the entry function and makes the attach and initialise
 * calls; a module joins modules_ only after both succeed. unload asks the module first and can be
 * refused, while unloadAll goes backwards through the list and ignores the answers. Both, and a
 * load that fails after the module got its handle, end in release, which takes back commands,
 * instance and library in that order.
 */
#include "runtime/module_loader.h"

#include <dlfcn.h>

#include <algorithm>
#include <system_error>

#include "framework/dialog_framework.h"
#include "host/acrx.h"
#include "host/winuser.h"
#include "runtime/host_context.h"

namespace fennimar {
namespace {

using EntryPoint = AcRx::AppRetCode (*)(AcRx::AppMsgCode, void*);
using AttachHook = BOOL (*)(HINSTANCE, DWORD, LPVOID);

template <typename Function>
Function findFunction(void* library, const char* name) {
    // Reading a function address from dlsym is how the platform hands out functions.
    return reinterpret_cast<Function>(dlsym(library, name));  // NOLINT
}

std::string lastLinkerError() {
    // dlerror also clears the stored error, so it is read once into a local; it returns null when
    // no error is pending.
    const char* const error = dlerror();
    return error == nullptr ? "unknown error" : error;
}

// The start address of the library that holds the code at the given address.
const void* libraryBaseOf(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0) {
        return nullptr;
    }
    return info.dli_fbase;
}

Failure failure(const std::filesystem::path& file, const std::string& why) {
    return Failure{"Cannot load the module \"" + file.string() + "\": " + why};
}

}  // namespace

ModuleLoader::ModuleLoader(HostContext& context) : context_(context) {}

ModuleLoader::~ModuleLoader() {
    unloadAll();
}

std::filesystem::path ModuleLoader::defaultResourceFolder(const std::filesystem::path& moduleFile) {
    return moduleFile.parent_path() / "resources";
}

Result<void> ModuleLoader::load(const std::filesystem::path& moduleFile,
                                const std::filesystem::path& resourceFolder) {
    std::error_code error;
    const std::filesystem::path file = std::filesystem::absolute(moduleFile, error);
    if (error || !std::filesystem::is_regular_file(file, error)) {
        return failure(moduleFile, "no such file.");
    }
    // equivalent compares the files themselves, so a second path or a symbolic link to a loaded
    // module is caught too.
    if (std::any_of(modules_.begin(), modules_.end(), [&](const LoadedModule& m) {
            return std::filesystem::equivalent(m.file, file, error);
        })) {
        return failure(moduleFile, "it is already loaded.");
    }
    std::filesystem::path resources = resourceFolder;
    if (resources.empty()) {
        const std::filesystem::path fallback = defaultResourceFolder(file);
        if (std::filesystem::is_directory(fallback, error)) {
            resources = fallback;
        }
    }

    // RTLD_NOW makes an unresolved function fail here and not at its first call; RTLD_LOCAL keeps
    // the modules' symbols, such as their acrxEntryPoint, apart.
    const ScopedHostContext current(context_);
    // The module's static construction may already use the host (a document reactor, say).
    void* const library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return failure(moduleFile, lastLinkerError());
    }
    const auto entryPoint = findFunction<EntryPoint>(library, "acrxEntryPoint");
    if (entryPoint == nullptr) {
        // There is no instance yet and neither hook has been called, so closing the library is
        // enough; the later failures go through release.
        dlclose(library);
        return failure(moduleFile, "it has no entry function acrxEntryPoint.");
    }
    LoadedModule module{file, resources, library, nullptr};
    module.instance =
        context_.dialogFramework().createModuleHandle(module.name(), module.resourceFolder);

    const auto attachHook = findFunction<AttachHook>(library, "DllMain");
    if (attachHook != nullptr &&
        attachHook(module.instance, DLL_PROCESS_ATTACH, nullptr) == FALSE) {
        release(module);
        return failure(moduleFile, "its DllMain refused to attach.");
    }
    // A refused initialisation is not followed by kUnloadAppMsg; release makes at most the detach
    // call.
    if (entryPoint(AcRx::kInitAppMsg, module.appId()) != AcRx::kRetOK) {
        release(module);
        return failure(moduleFile, "it refused to initialise.");
    }
    modules_.push_back(std::move(module));
    return {};
}

Result<void> ModuleLoader::unload(std::string_view nameOrPath) {
    // Matches the bare file name or the stored absolute path: for /opt/m/sag.so either "sag.so" or
    // the full path. Of two modules with the same file name, the one loaded first is taken.
    const auto found = std::find_if(modules_.begin(), modules_.end(), [&](const LoadedModule& m) {
        return m.name() == nameOrPath || m.file == std::filesystem::path(nameOrPath);
    });
    const std::string quoted = "\"" + std::string(nameOrPath) + "\"";
    if (found == modules_.end()) {
        return Failure{"The module " + quoted + " is not loaded."};
    }
    if (!context_.dynamicLinker().isUnlocked(found->appId())) {
        return Failure{"The module " + quoted + " is locked and cannot be unloaded."};
    }
    const ScopedHostContext current(context_);
    // load admitted the module only with this function present, so the result is not tested for
    // null.
    const auto entryPoint = findFunction<EntryPoint>(found->library, "acrxEntryPoint");
    if (entryPoint(AcRx::kUnloadAppMsg, found->appId()) != AcRx::kRetOK) {
        return Failure{"The module " + quoted + " refused to unload."};
    }
    // Copied because erase invalidates found, while release still needs the handle, instance and
    // path.
    const LoadedModule module = *found;
    modules_.erase(found);
    release(module);
    return {};
}

void ModuleLoader::unloadAll() {
    const ScopedHostContext current(context_);
    while (!modules_.empty()) {
        // The module leaves the list before its code runs, so the loop ends whatever it answers.
        const LoadedModule module = modules_.back();
        modules_.pop_back();
        const auto entryPoint = findFunction<EntryPoint>(module.library, "acrxEntryPoint");
        entryPoint(AcRx::kUnloadAppMsg, module.appId());
        release(module);
    }
}

void ModuleLoader::release(const LoadedModule& module) {
    const ScopedHostContext current(context_);
    if (const auto attachHook = findFunction<AttachHook>(module.library, "DllMain")) {
        attachHook(module.instance, DLL_PROCESS_DETACH, nullptr);
    }
    // No command may outlive the code it runs.
    const void* const base =
        libraryBaseOf(reinterpret_cast<const void*>(findFunction<EntryPoint>(  // NOLINT
            module.library, "acrxEntryPoint")));
    // dladdr needs the library still mapped to tell whose code a command runs, so this comes
    // before dlclose. A null base would equal the null returned for an address that belongs to no
    // library and so remove unrelated commands, hence the check on it.
    const std::vector<RegisteredCommand> leftBehind =
        context_.commandStack().removeCommandsIf([base](const RegisteredCommand& command) {
            return base != nullptr &&
                   libraryBaseOf(reinterpret_cast<const void*>(command.function)) ==  // NOLINT
                       base;
        });
    for (const RegisteredCommand& command : leftBehind) {
        context_.transcript().write("\nThe module " + module.name() + " left the command \"" +
                                    command.globalName + "\" registered; it is removed.");
    }
    context_.dialogFramework().releaseModuleHandle(module.instance);
    context_.dynamicLinker().forget(module.appId());
    dlclose(module.library);
    // A library with unique symbols (GCC's STB_GNU_UNIQUE, from inline variables and the like,
    // unless built with -fno-gnu-unique) cannot be closed: its statics live on, and so do what
    // they registered.
    if (void* const still = dlopen(module.file.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
        // The RTLD_NOLOAD probe loads nothing but takes a reference when it succeeds; this gives
        // it back.
        dlclose(still);
        context_.transcript().write("\nThe module " + module.name() +
                                    " stays in memory after unloading; loaded again, it keeps "
                                    "its old state.");
    }
}

}  // namespace fennimar
