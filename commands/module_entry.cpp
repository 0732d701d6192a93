// The module's entry points: the process attach and detach hook the host's loader calls, and the
// host's entry function that registers the commands and removes them again.

#include "commands/command_table.h"
#include "commands/extension_module.h"
#include "host/acrx.h"
#include "host/winuser.h"

namespace {

AcRxDynamicLinker* dynamicLinker() {
    AcRxDictionary* const registry = acrxSysRegistry();
    if (registry == nullptr) {
        return nullptr;
    }
    return dynamic_cast<AcRxDynamicLinker*>(registry->at(ACRX_DYNAMIC_LINKER));
}

void initialiseApplication(void* appId) {
    if (const AcRxDynamicLinker* linker = dynamicLinker()) {
        linker->unlockApplication(appId);
    }
    if (const AcRxDynamicLinker* linker = dynamicLinker()) {
        linker->registerAppMDIAware(appId);
    }
    fennimar::registerCommands();
}

}  // namespace

extern "C" BOOL DllMain(HINSTANCE moduleInstance, DWORD reason, LPVOID /*reserved*/) {
    if (reason == DLL_PROCESS_ATTACH) {
        fennimar::attachExtensionModule(moduleInstance);
    } else if (reason == DLL_PROCESS_DETACH) {
        fennimar::detachExtensionModule();
    }
    return TRUE;
}

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
    switch (msg) {
        case AcRx::kInitAppMsg:
            initialiseApplication(appId);
            break;
        case AcRx::kUnloadAppMsg:
            fennimar::removeCommands();
            break;
        default:
            break;
    }
    return AcRx::kRetOK;
}
