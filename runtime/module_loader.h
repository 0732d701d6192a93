#pragma once
// Loads and unloads modules: shared libraries that export the host's entry function
//     extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId);
// and may export the operating system's attach hook
//     extern "C" BOOL DllMain(HINSTANCE hInstance, DWORD reason, LPVOID reserved);
// A module takes the host's functions from libfennimar_host, which the program links.
//
// Loading: the library is opened (its static construction runs), the dialog framework gives it
// an HINSTANCE that knows its resource folder, DllMain(DLL_PROCESS_ATTACH) runs, then
// acrxEntryPoint(kInitAppMsg, appId). Unloading: acrxEntryPoint(kUnloadAppMsg, appId),
// DllMain(DLL_PROCESS_DETACH), the HINSTANCE is released and the library closed. Commands that
// a module leaves registered are removed with it (with a message), so that none can run code
// that is gone. The context is current during every step.
//
// A module must be built so that it can be closed: GCC marks a library with unique symbols
// (inline variables, static locals of inline functions) as one that stays loaded, so build
// modules with -fno-gnu-unique. The loader says so on the transcript when a module stays.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "host/afxdefs.h"
#include "result/result.h"

namespace fennimar {

class HostContext;

struct LoadedModule {
    std::filesystem::path file;            // as loaded (absolute)
    std::filesystem::path resourceFolder;  // empty when the module has none
    void* library = nullptr;               // the dlopen handle, also the module's appId
    HINSTANCE instance = nullptr;
    [[nodiscard]] void* appId() const { return library; }
    [[nodiscard]] std::string name() const { return file.filename().string(); }
};

// A loader works for one context and must end before it (its end unloads the modules, which
// still use the host).
class ModuleLoader {
  public:
    explicit ModuleLoader(HostContext& context);
    // Unloads every module still loaded, the last loaded first.
    ~ModuleLoader();
    ModuleLoader(const ModuleLoader&) = delete;
    ModuleLoader& operator=(const ModuleLoader&) = delete;
    ModuleLoader(ModuleLoader&&) = delete;
    ModuleLoader& operator=(ModuleLoader&&) = delete;

    // The folder "resources" beside the module file.
    [[nodiscard]] static std::filesystem::path defaultResourceFolder(
        const std::filesystem::path& moduleFile);

    // Loads a module; an empty resourceFolder means the default one (when it exists). A refusal's
    // message names the module and says what went wrong. Refused:
    // a file that does not exist or cannot be opened as a library, a module without
    // acrxEntryPoint, one already loaded, and one whose DllMain or initialisation reports a
    // failure (it is then unloaded again).
    Result<void> load(const std::filesystem::path& moduleFile,
                      const std::filesystem::path& resourceFolder = {});
    // Unloads the module of that file name or path. Refused when no such module is loaded, when
    // the module has not unlocked itself (unlockApplication), or when it answers the unload
    // message with an error.
    Result<void> unload(std::string_view nameOrPath);
    // Unloads every module, locked or not, whatever it answers (the host is ending).
    void unloadAll();

    [[nodiscard]] const std::vector<LoadedModule>& modules() const { return modules_; }

  private:
    // The last steps of unloading, after the unload message.
    void release(const LoadedModule& module);

    HostContext& context_;
    std::vector<LoadedModule> modules_;
};

}  // namespace fennimar
