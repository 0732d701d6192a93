/*
 * Ties the module to the framework through one shared record. Attaching fills the record and puts
 * a library entry on the chain; detaching undoes both in reverse. ModuleResourceScope reads the
 * instance handle from the same record, so the attach has to come first.
 */
#include "commands/extension_module.h"

#include <memory>

#include "host/acap.h"

namespace fennimar {

namespace {

ExtensionModuleState theExtensionModuleState;
ExtensionModuleState* const extensionModule = &theExtensionModuleState;
// Keeps the module on the framework's library chain while it is attached.
std::unique_ptr<CDynLinkLibrary> libraryEntry;

}  // namespace

ExtensionModuleState& extensionModuleState() {
    return *extensionModule;
}

void attachExtensionModule(HINSTANCE moduleInstance) {
    ExtensionModuleState& state = *extensionModule;
    if (state.attached != FALSE) {
        return;
    }
    // A failed start leaves `attached` FALSE, so a detach then does nothing and a later attach
    // tries again.
    state.attached = AfxInitExtensionModule(state.frameworkRecord, moduleInstance);
    if (state.attached == FALSE) {
        return;
    }
    state.frameworkResource = AfxGetResourceHandle();
    state.moduleInstance = moduleInstance;
    libraryEntry = std::make_unique<CDynLinkLibrary>(state.frameworkRecord);
}

void detachExtensionModule() {
    ExtensionModuleState& state = *extensionModule;
    if (state.attached == FALSE) {
        return;
    }
    // AfxTermExtensionModule deletes library entries of this module still on the chain, so the
    // owned one must go first or it would be deleted twice.
    libraryEntry.reset();
    AfxTermExtensionModule(state.frameworkRecord);
    state.attached = FALSE;
}

ModuleResourceScope::ModuleResourceScope() {
    AcApDocManager* const manager = acDocManagerPtr();
    if (manager != nullptr) {
        pushed_ = manager->pushResourceHandle(extensionModule->moduleInstance) == Acad::eOk;
    }
}

ModuleResourceScope::~ModuleResourceScope() {
    AcApDocManager* const manager = acDocManagerPtr();
    // Popping after a failed push would take off a handle that somebody else pushed.
    if (pushed_ && manager != nullptr) {
        manager->popResourceHandle();
    }
}

}  // namespace fennimar
