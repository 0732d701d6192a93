/*
 * Looks up dialog templates and strings in the resource scripts of loaded modules, and tracks the
 * windows and the presenter that serve them. A template lookup runs from the resource handle and
 * the library chain, through the search order, to scripts parsed afresh from each module's folder,
 * and the first match wins. Module records outlive their unloading, so the queries and lookups
 * that take a module handle test its loaded flag through one shared check. Script problems travel
 * through the message path to the presenter, or to standard error without one. A scope object must
 * make a framework current before free functions can reach it.
 */
#include "framework/dialog_framework.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <system_error>
#include <utility>

#include "framework/resource_script.h"
#include "framework/text_file.h"
#include "framework/window_handles.h"

namespace fennimar {
namespace {

// The framework's one process-wide state: the framework that its free functions reach.
DialogFramework* current = nullptr;

// Folds ASCII letters only, independent of the locale; other bytes are compared as they are.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The sizes must be compared first: this form of std::equal takes no end for b and would read past
// a shorter one.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

DialogFramework::DialogFramework() = default;

DialogFramework::~DialogFramework() {
    // Destroying a framework that is not current must leave the current one in place.
    if (current == this) {
        current = nullptr;
    }
}

DialogFramework& currentDialogFramework() {
    if (current == nullptr) {
        std::fputs("fennimar: the dialog framework was used with none current\n", stderr);
        std::abort();
    }
    return *current;
}

// Saves the old pointer and installs the new one in one step. Scopes must end in reverse order of
// their start, since each puts back the pointer it found.
ScopedDialogFramework::ScopedDialogFramework(DialogFramework& framework)
    : previous_(std::exchange(current, &framework)) {}

ScopedDialogFramework::~ScopedDialogFramework() {
    current = previous_;
}

// ---- Modules ---------------------------------------------------------------------------------

HINSTANCE DialogFramework::createModuleHandle(std::string_view fileName,
                                              std::filesystem::path resourceFolder) {
    // Each record has its own allocation, so a handle keeps its address when the vector grows.
    modules_.push_back(std::make_unique<HINSTANCE__>(
        HINSTANCE__{std::string(fileName), std::move(resourceFolder), true}));
    return modules_.back().get();
}

void DialogFramework::releaseModuleHandle(HINSTANCE module) {
    if (!isLoadedModule(module)) {
        return;
    }
    // The record is only flagged, not erased, because callers may still hold the handle. The
    // current and pushed resource handles may name it too; resourceSearchOrder passes over it from
    // now on.
    module->loaded = false;
    std::erase(libraries_, module);
    if (programModule_ == module) {
        programModule_ = nullptr;
    }
}

HINSTANCE DialogFramework::findModule(std::string_view fileName) const {
    // Only a name without any dot is tried against stems: "tool" finds "TOOL.DLL", but "a.b" does
    // not find "a.b.dll". Where several modules match, the one created first wins.
    const bool withoutExtension = fileName.find('.') == std::string_view::npos;
    for (const auto& module : modules_) {
        if (!module->loaded) {
            continue;
        }
        const std::string& name = module->fileName;
        if (equalIgnoringCase(name, fileName)) {
            return module.get();
        }
        if (withoutExtension) {
            const std::size_t dot = name.rfind('.');
            if (dot != std::string::npos &&
                equalIgnoringCase(std::string_view(name).substr(0, dot), fileName)) {
                return module.get();
            }
        }
    }
    return nullptr;
}

bool DialogFramework::isLoadedModule(HINSTANCE module) const {
    // The flag is read before the search, so the handle must be null or point to an existing
    // record. A record of another framework fails the search.
    return module != nullptr && module->loaded &&
           std::any_of(modules_.begin(), modules_.end(),
                       [module](const auto& owned) { return owned.get() == module; });
}

std::string DialogFramework::moduleFileName(HINSTANCE module) const {
    return isLoadedModule(module) ? module->fileName : std::string();
}

std::filesystem::path DialogFramework::resourceFolder(HINSTANCE module) const {
    return isLoadedModule(module) ? module->resourceFolder : std::filesystem::path();
}

std::vector<std::filesystem::path> DialogFramework::resourceFolders() const {
    std::vector<std::filesystem::path> folders;
    for (const auto& module : modules_) {
        if (module->loaded && !module->resourceFolder.empty()) {
            folders.push_back(module->resourceFolder);
        }
    }
    return folders;
}

// ---- Extension modules and the library chain ---------------------------------------------------

BOOL DialogFramework::initExtensionModule(AFX_EXTENSION_MODULE& state, HINSTANCE module) const {
    // On failure the state is left untouched.
    if (!isLoadedModule(module)) {
        return FALSE;
    }
    state.bInitialized = TRUE;
    state.hModule = module;
    state.hResource = module;
    return TRUE;
}

void DialogFramework::termExtensionModule(AFX_EXTENSION_MODULE& state) {
    if (state.bInitialized == FALSE) {
        return;
    }
    // Takes off every entry of the module, where removeLibrary takes one. Clearing the flag below
    // makes a second call do nothing.
    std::erase(libraries_, state.hModule);
    state.bInitialized = FALSE;
}

void DialogFramework::addLibrary(HINSTANCE module) {
    if (isLoadedModule(module)) {
        // A module may be on the chain several times; resourceSearchOrder drops the repeats.
        libraries_.insert(libraries_.begin(), module);
    }
}

void DialogFramework::removeLibrary(HINSTANCE module) {
    // The search starts at the front, so the newest entry goes and older ones of the same module
    // stay.
    const auto entry = std::find(libraries_.begin(), libraries_.end(), module);
    if (entry != libraries_.end()) {
        libraries_.erase(entry);
    }
}

// ---- Resource handles ---------------------------------------------------------------------------

void DialogFramework::pushResourceHandle(HINSTANCE module) {
    pushedHandles_.push_back(resourceHandle_);
    resourceHandle_ = module;
}

bool DialogFramework::popResourceHandle() {
    // An unmatched pop leaves the current handle as it was.
    if (pushedHandles_.empty()) {
        return false;
    }
    resourceHandle_ = pushedHandles_.back();
    pushedHandles_.pop_back();
    return true;
}

std::vector<HINSTANCE> DialogFramework::resourceSearchOrder() const {
    std::vector<HINSTANCE> order;
    // Keeps the first place of each module: with handle B and chain C, B, A the order is B, C, A.
    // A null handle is skipped, leaving the chain alone.
    const auto add = [&](HINSTANCE module) {
        if (isLoadedModule(module) &&
            std::find(order.begin(), order.end(), module) == order.end()) {
            order.push_back(module);
        }
    };
    add(resourceHandle_);
    for (HINSTANCE module : libraries_) {
        add(module);
    }
    return order;
}

// ---- Resources ----------------------------------------------------------------------------------

std::vector<ResourceScript> DialogFramework::readResourceScripts(HINSTANCE module) {
    std::vector<ResourceScript> scripts;
    const std::filesystem::path folder = resourceFolder(module);
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
        return scripts;
    }
    std::vector<std::filesystem::path> files;
    // The increment sets the error afresh, so a failed file type check just leaves that entry out;
    // only a failure to open or advance the directory ends the loop with an error.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->path().extension() == ".rc" && entry->is_regular_file(error)) {
            files.push_back(entry->path());
        }
    }
    // A listing that broke off is dropped whole, so no lookup rests on part of a folder.
    if (error) {
        showMessage("Cannot read the resources of " + module->fileName + ": " + error.message());
        return scripts;
    }
    // Directory order is unspecified; sorting settles which script wins when two define the same
    // id.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        const std::string fileName = file.filename().string();
        const std::optional<std::string> text = readTextFile(file);
        if (!text) {
            showMessage("Cannot read the resource script " + fileName + ".");
            continue;
        }
        ResourceScriptResult parsed = parseResourceScript(*text, fileName);
        if (!parsed.script) {
            showMessage(parsed.error);
            continue;
        }
        scripts.push_back(std::move(*parsed.script));
    }
    return scripts;
}

std::optional<DialogTemplate> DialogFramework::findDialogTemplate(UINT id) {
    for (HINSTANCE module : resourceSearchOrder()) {
        // All scripts of a module are read, and their problems shown, before the first is
        // searched; modules after a match are not read.
        for (const ResourceScript& script : readResourceScripts(module)) {
            // cppcheck-suppress useStlAlgorithm
            if (const DialogTemplate* dialog = script.findDialog(id)) {
                // Returned by copy, as the parsed scripts last only as long as the loop.
                return *dialog;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> DialogFramework::findString(HINSTANCE module, UINT id) {
    if (!isLoadedModule(module)) {
        return std::nullopt;
    }
    // Searches this module alone, without the resource handle or the library chain.
    for (const ResourceScript& script : readResourceScripts(module)) {
        // cppcheck-suppress useStlAlgorithm
        if (const StringResource* string = script.findString(id)) {
            return string->text;
        }
    }
    return std::nullopt;
}

// ---- Presenting ---------------------------------------------------------------------------------

std::unique_ptr<DialogPresenter> DialogFramework::setPresenter(
    std::unique_ptr<DialogPresenter> presenter) {
    // After the swap the parameter holds the old presenter. Passing null uninstalls it and brings
    // back the standard error output.
    std::swap(presenter, presenter_);
    return presenter;
}

int DialogFramework::showMessage(std::string_view text, UINT type) {
    if (presenter_) {
        return presenter_->showMessage(text, type);
    }
    // Without a presenter the answer is IDOK whatever buttons the type asks for.
    std::cerr << text << '\n';
    return IDOK;
}

void DialogFramework::showHelp(const HelpDisplay& help) {
    if (presenter_) {
        presenter_->showHelp(help);
        return;
    }
    std::cerr << help.title << '\n' << help.text << '\n';
}

// ---- Windows ------------------------------------------------------------------------------------

void DialogFramework::addWindow(HWND window) {
    windows_.push_back(window);
}

void DialogFramework::removeWindow(HWND window) {
    std::erase(windows_, window);
}

HWND DialogFramework::liveWindow(HWND window) const {
    if (window == nullptr) {
        return nullptr;
    }
    // Compares handle values without following them, so a handle whose window is gone can still be
    // asked about.
    return std::find(windows_.begin(), windows_.end(), window) != windows_.end() ? window : nullptr;
}

DialogSession* DialogFramework::sessionOf(HWND window) const {
    // The session is read only once the window is known to be registered.
    const HWND live = liveWindow(window);
    return live == nullptr ? nullptr : live->session;
}

}  // namespace fennimar
