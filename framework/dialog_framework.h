#pragma once
// DialogFramework: the state of our host's dialog framework and help system. The host context
// owns one; the framework's free functions (AfxInitExtensionModule, AfxGetResourceHandle,
// AfxMessageBox, WinHelpA, GetModuleHandleA, LoadStringA, ...) and the CWnd/CDialog members reach
// it through currentDialogFramework(), the framework that a ScopedDialogFramework made current.
//
// Modules. The host's module loader mints a module's HINSTANCE with createModuleHandle, giving the
// module's file name (as GetModuleHandleA will be asked for it) and the folder that holds its
// resources:
//   - every "*.rc" file of the folder is a resource script (dialog templates, string tables),
//     read in file-name order each time a resource is looked up;
//   - a help file "NAME" (WinHelpA's file name, with or without ".hlp") is the file
//     "NAME.hlp.txt" of the folder (format: framework/help_file.h).
// An empty folder means a module without resources. releaseModuleHandle marks a module unloaded:
// it is no longer found, and its handle stays a valid, inert value.
//
// Resource handles. AfxGetResourceHandle is the module searched first; the document manager's
// pushResourceHandle/popResourceHandle change it (pushResourceHandle/popResourceHandle below, or
// resourceHandle/setResourceHandle for a caller that keeps its own stack). After it come the
// modules that CDynLinkLibrary objects put on the library chain, newest first.
//
// Presenting. Dialogs, message boxes and help topics are shown by the DialogPresenter the host
// installs (setPresenter). Without one, messages and help go to standard error and DoModal
// answers -1.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/dialog_presenter.h"
#include "framework/dialog_template.h"
#include "framework/help_file.h"
#include "host/afxdefs.h"
#include "host/afxwin.h"

namespace fennimar {

class DialogSession;

class DialogFramework {
  public:
    DialogFramework();
    ~DialogFramework();
    DialogFramework(const DialogFramework&) = delete;
    DialogFramework& operator=(const DialogFramework&) = delete;
    DialogFramework(DialogFramework&&) = delete;
    DialogFramework& operator=(DialogFramework&&) = delete;

    // ---- Modules
    // A new handle for a module the host loads. The framework owns what it points to.
    HINSTANCE createModuleHandle(std::string_view fileName, std::filesystem::path resourceFolder);
    // The module is unloaded: off the library chain, no longer found by name or searched.
    void releaseModuleHandle(HINSTANCE module);
    // The loaded module of that file name (any case; "name" also finds "name.ext"), or nullptr.
    [[nodiscard]] HINSTANCE findModule(std::string_view fileName) const;
    // The module GetModuleHandleA(nullptr) answers: the program itself.
    void setProgramModule(HINSTANCE module) { programModule_ = module; }
    [[nodiscard]] HINSTANCE programModule() const { return programModule_; }
    [[nodiscard]] bool isLoadedModule(HINSTANCE module) const;
    [[nodiscard]] std::string moduleFileName(HINSTANCE module) const;
    [[nodiscard]] std::filesystem::path resourceFolder(HINSTANCE module) const;
    // The resource folders of the loaded modules that have one, in the order they were loaded.
    [[nodiscard]] std::vector<std::filesystem::path> resourceFolders() const;

    // ---- Extension modules and the library chain
    BOOL initExtensionModule(AFX_EXTENSION_MODULE& state, HINSTANCE module) const;
    void termExtensionModule(AFX_EXTENSION_MODULE& state);
    void addLibrary(HINSTANCE module);
    // Takes one entry of the module off the chain (nothing when it has none).
    void removeLibrary(HINSTANCE module);
    [[nodiscard]] const std::vector<HINSTANCE>& libraryChain() const { return libraries_; }

    // ---- Resource handles
    [[nodiscard]] HINSTANCE resourceHandle() const { return resourceHandle_; }
    void setResourceHandle(HINSTANCE module) { resourceHandle_ = module; }
    // Remembers the current handle and makes the given one current.
    void pushResourceHandle(HINSTANCE module);
    // Restores the handle current at the matching push; false when there is none to match.
    bool popResourceHandle();
    [[nodiscard]] std::size_t resourceHandleDepth() const { return pushedHandles_.size(); }
    // The modules searched for a resource, in order: the current resource handle's module, then
    // the library chain (each module once, loaded modules only).
    [[nodiscard]] std::vector<HINSTANCE> resourceSearchOrder() const;

    // ---- Resources
    // The dialog template of that id from the first module of the search order that has it. An
    // unreadable or malformed resource script is reported (showMessage) and skipped.
    [[nodiscard]] std::optional<DialogTemplate> findDialogTemplate(UINT id);
    // A string of the module's string tables.
    [[nodiscard]] std::optional<std::string> findString(HINSTANCE module, UINT id);

    // ---- Help (WinHelpA)
    BOOL winHelp(HWND window, const char* helpFile, UINT command, ULONG_PTR data);
    // The program's own help file, for CWnd::OnHelp, OnHelpIndex and OnHelpFinder (none at
    // first: they say so).
    void setApplicationHelpFile(std::string helpFile) {
        applicationHelpFile_ = std::move(helpFile);
    }
    [[nodiscard]] const std::string& applicationHelpFile() const { return applicationHelpFile_; }
    // Every help file of the loaded modules, in load order and by name within a module; a file
    // that cannot be read is left out and said in `problems` (for the host's HELP command).
    struct ModuleHelpFiles {
        std::vector<NamedHelpFile> files;
        std::vector<std::string> problems;
    };
    [[nodiscard]] ModuleHelpFiles moduleHelpFiles() const;

    // ---- Presenting
    // Installs the presenter; the previous one is returned.
    std::unique_ptr<DialogPresenter> setPresenter(std::unique_ptr<DialogPresenter> presenter);
    [[nodiscard]] DialogPresenter* presenter() const { return presenter_.get(); }
    int showMessage(std::string_view text, UINT type = MB_OK);
    void showHelp(const HelpDisplay& help);

    // ---- Windows (the framework's own bookkeeping; sessions register the windows they make)
    void addWindow(HWND window);
    void removeWindow(HWND window);
    // The window's record when the handle is one of a window that exists now, else nullptr.
    [[nodiscard]] HWND liveWindow(HWND window) const;
    [[nodiscard]] DialogSession* sessionOf(HWND window) const;

  private:
    [[nodiscard]] std::vector<ResourceScript> readResourceScripts(HINSTANCE module);
    [[nodiscard]] std::vector<HINSTANCE> helpSearchOrder() const;

    std::vector<std::unique_ptr<HINSTANCE__>> modules_;
    HINSTANCE programModule_ = nullptr;
    std::vector<HINSTANCE> libraries_;  // newest first
    HINSTANCE resourceHandle_ = nullptr;
    std::vector<HINSTANCE> pushedHandles_;
    std::string applicationHelpFile_;
    std::unique_ptr<DialogPresenter> presenter_;
    std::vector<HWND> windows_;
};

// The framework that ScopedDialogFramework made current: the one the framework's free functions
// and window members reach. Calling it with none current is a fault of the program: it says so on
// standard error and aborts.
[[nodiscard]] DialogFramework& currentDialogFramework();

// Makes a framework current for its scope; the previous one comes back at the end of the scope.
// Scopes nest. The host's runtime makes its context's framework current with the context.
class ScopedDialogFramework {
  public:
    explicit ScopedDialogFramework(DialogFramework& framework);
    ~ScopedDialogFramework();
    ScopedDialogFramework(const ScopedDialogFramework&) = delete;
    ScopedDialogFramework& operator=(const ScopedDialogFramework&) = delete;
    ScopedDialogFramework(ScopedDialogFramework&&) = delete;
    ScopedDialogFramework& operator=(ScopedDialogFramework&&) = delete;

  private:
    DialogFramework* previous_;
};

}  // namespace fennimar
