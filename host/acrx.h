#pragma once
// The host's runtime: its system registry, the dynamic linker that loads modules, the command
// stack, and the module entry function.

#include "host/acadstrc.h"
#include "host/acdb.h"
#include "host/afxdefs.h"

namespace AcRx {
enum AppMsgCode {
    kNullMsg = 0,
    kInitAppMsg = 1,
    kUnloadAppMsg = 2,
    kLoadDwgMsg = 3,
    kUnloadDwgMsg = 4,
    kInvkSubrMsg = 5,
    kCfgMsg = 6,
    kEndMsg = 7,
    kQuitMsg = 8,
    kSaveMsg = 9,
};
enum AppRetCode { kRetOK = 0, kRetError = 3 };
}  // namespace AcRx

#define ACRX_DYNAMIC_LINKER "DynamicLinker"
#define ACRX_COMMAND_DOCK "ACAD_REGISTERED_COMMANDS"

// The plain modal command: runs in the current drawing, cannot start inside another command.
inline constexpr Adesk::Int32 ACRX_CMD_MODAL = 0;

using AcRxFunctionPtr = void (*)();

class AcRxDictionary : public AcRxObject {
public:
    // The object registered under key, or nullptr.
    [[nodiscard]] virtual AcRxObject* at(const char* key) const = 0;
};
AcRxDictionary* acrxSysRegistry();

class AcRxDynamicLinker : public AcRxObject {
public:
    // Allows the module of appId to be unloaded while the host runs.
    virtual bool unlockApplication(void* appId) const = 0;
    // Declares that the module of appId works with several open drawings.
    virtual bool registerAppMDIAware(void* appId) const = 0;
};

class AcEdUIContext;
class AcEdCommand;

class AcEdCommandStack : public AcRxObject {
public:
    virtual Acad::ErrorStatus addCommand(const char* cmdGroupName, const char* cmdGlobalName,
                                         const char* cmdLocalName, Adesk::Int32 commandFlags,
                                         AcRxFunctionPtr functionAddr,
                                         AcEdUIContext* UIContext = nullptr, int fcode = -1,
                                         HINSTANCE hResourceHandle = nullptr,
                                         AcEdCommand** cmdPtrRet = nullptr) = 0;
    virtual Acad::ErrorStatus removeGroup(const char* groupName) = 0;
};

// Every module exports its entry function under this name.
extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId);
