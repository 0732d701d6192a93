// A module for the loader's tests. It says on the command line what the host asks of it, keeps a
// document reactor from load to unload, and registers one command, "Hello", in the group
// "FennimarTest". Built careless, it neither unlocks itself nor removes its group on unload.

#include "host/acap.h"
#include "host/acrx.h"
#include "host/acutprintf.h"
#include "host/winuser.h"

namespace {

class TestReactor final : public AcApDocManagerReactor {
  public:
    TestReactor() { acDocManagerPtr()->addReactor(this); }
    ~TestReactor() override {
        acDocManagerPtr()->removeReactor(this);
        acutPrintf("\n[test module] reactor removed");
    }
    TestReactor(const TestReactor&) = delete;
    TestReactor& operator=(const TestReactor&) = delete;
    TestReactor(TestReactor&&) = delete;
    TestReactor& operator=(TestReactor&&) = delete;

    void documentToBeDestroyed(AcApDocument* /*document*/) override {
        acutPrintf("\n[test module] document closed");
    }
};

TestReactor reactor;

void hello() {
    acutPrintf("\nHello from the test module.");
}

AcEdCommandStack* commandStack() {
    return dynamic_cast<AcEdCommandStack*>(acrxSysRegistry()->at(ACRX_COMMAND_DOCK));
}

}  // namespace

extern "C" BOOL DllMain(HINSTANCE /*instance*/, DWORD reason, LPVOID /*reserved*/) {
    acutPrintf("\n[test module] DllMain %s", reason == DLL_PROCESS_ATTACH ? "attach" : "detach");
    return TRUE;
}

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, [[maybe_unused]] void* appId) {
    switch (msg) {
        case AcRx::kInitAppMsg:
#ifndef FENNIMAR_TEST_MODULE_CARELESS
            dynamic_cast<AcRxDynamicLinker*>(acrxSysRegistry()->at(ACRX_DYNAMIC_LINKER))
                ->unlockApplication(appId);
#endif
            commandStack()->addCommand("FennimarTest", "Hello", "Hello", ACRX_CMD_MODAL, hello);
            acutPrintf("\n[test module] initialised");
            break;
        case AcRx::kUnloadAppMsg:
#ifndef FENNIMAR_TEST_MODULE_CARELESS
            commandStack()->removeGroup("FennimarTest");
#endif
            acutPrintf("\n[test module] unloading");
            break;
        default:
            break;
    }
    return AcRx::kRetOK;
}
