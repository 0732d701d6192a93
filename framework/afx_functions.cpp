// The dialog framework's and the operating system's free functions, on the current framework.
#include <algorithm>
#include <cstring>

#include "framework/dialog_framework.h"
#include "host/afxwin.h"
#include "host/winuser.h"

using fennimar::currentDialogFramework;

// False when the framework does not count hModule as a loaded module; state is then left as it
// was, so a CDynLinkLibrary built from a zeroed one joins no chain.
BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HINSTANCE hModule) {
    return currentDialogFramework().initExtensionModule(state, hModule);
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL /*bAll*/) {
    currentDialogFramework().termExtensionModule(state);
}

HINSTANCE AfxGetResourceHandle() {
    return currentDialogFramework().resourceHandle();
}

void AfxSetResourceHandle(HINSTANCE hInstResource) {
    currentDialogFramework().setResourceHandle(hInstResource);
}

// The module is remembered only from an initialised state. Otherwise hModule_ is null, nothing
// joins the chain, and the destructor has nothing to take off.
CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL /*bSystem*/)
    : hModule_(state.bInitialized != FALSE ? state.hModule : nullptr) {
    if (hModule_ != nullptr) {
        currentDialogFramework().addLibrary(hModule_);
    }
}

CDynLinkLibrary::~CDynLinkLibrary() {
    // Takes off one entry, so another CDynLinkLibrary of the same module keeps its own place on
    // the chain.
    if (hModule_ != nullptr) {
        currentDialogFramework().removeLibrary(hModule_);
    }
}

int AfxMessageBox(const char* text, UINT type, UINT /*helpId*/) {
    return currentDialogFramework().showMessage(text == nullptr ? "" : text, type);
}

BOOL WinHelpA(HWND hWndMain, const char* lpszHelp, UINT uCommand, ULONG_PTR dwData) {
    return currentDialogFramework().winHelp(hWndMain, lpszHelp, uCommand, dwData);
}

HINSTANCE GetModuleHandleA(const char* lpModuleName) {
    const fennimar::DialogFramework& framework = currentDialogFramework();
    return lpModuleName == nullptr ? framework.programModule() : framework.findModule(lpModuleName);
}

int LoadStringA(HINSTANCE hInstance, UINT uID, char* lpBuffer, int cchBufferMax) {
    if (lpBuffer == nullptr || cchBufferMax <= 0) {
        return 0;
    }
    // The buffer is terminated before the lookup, so a missing string leaves it empty instead of
    // holding old text.
    lpBuffer[0] = '\0';
    const std::optional<std::string> text = currentDialogFramework().findString(hInstance, uID);
    if (!text) {
        return 0;
    }
    // One place is kept for the terminator: with a buffer of 5, "Tension" is cut to "Tens" and the
    // answer is 4; with a buffer of 1 nothing but the terminator is written.
    const std::size_t copied = std::min(text->size(), static_cast<std::size_t>(cchBufferMax - 1));
    std::memcpy(lpBuffer, text->data(), copied);
    lpBuffer[copied] = '\0';
    return static_cast<int>(copied);
}
