#pragma once
// The module's attachment to the host's dialog framework, so that the framework finds the
// module's own dialog template, and the scope in which a command makes the module's resources
// the ones searched first.

#include "host/afxdefs.h"
#include "host/afxwin.h"

namespace fennimar {

struct ExtensionModuleState {
    BOOL attached = FALSE;
    // The framework's resource handle that was current when the module attached.
    HINSTANCE frameworkResource = nullptr;
    HINSTANCE moduleInstance = nullptr;
    AFX_EXTENSION_MODULE frameworkRecord;
};

// The module's record (one per module, zeroed at load).
[[nodiscard]] ExtensionModuleState& extensionModuleState();

// Process attach: attaches the module to the framework once and puts it on the framework's
// library chain. A second attach while attached does nothing.
void attachExtensionModule(HINSTANCE moduleInstance);
// Process detach: takes the module off the chain and detaches it, when attached.
void detachExtensionModule();

// While it lives, the module's resources are current: the document manager's resource handle
// is the module instance.
class ModuleResourceScope {
  public:
    ModuleResourceScope();
    ~ModuleResourceScope();
    ModuleResourceScope(const ModuleResourceScope&) = delete;
    ModuleResourceScope& operator=(const ModuleResourceScope&) = delete;
    ModuleResourceScope(ModuleResourceScope&&) = delete;
    ModuleResourceScope& operator=(ModuleResourceScope&&) = delete;

  private:
    bool pushed_ = false;
};

}  // namespace fennimar
