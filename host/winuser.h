#pragma once
// Operating-system services the module uses: context help, module handles and string
// resources, and the codes of dialogs and message boxes.

#include "host/afxdefs.h"

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;

// The framework's standard help commands.
inline constexpr UINT ID_HELP_INDEX = 0xE142;
inline constexpr UINT ID_HELP_FINDER = 0xE143;
inline constexpr UINT ID_HELP = 0xE146;
inline constexpr UINT ID_DEFAULT_HELP = 0xE147;

// WinHelpA commands.
inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HELP_QUIT = 0x0002;
inline constexpr UINT HELP_CONTENTS = 0x0003;
inline constexpr UINT HELP_CONTEXTPOPUP = 0x0008;
inline constexpr UINT HELP_CONTEXTMENU = 0x000a;  // data: the help map
inline constexpr UINT HELP_FINDER = 0x000b;       // the help file's contents and index
inline constexpr UINT HELP_WM_HELP = 0x000c;      // data: the help map

// An edit control's message: wParam TRUE makes the box read-only (the user cannot type into it,
// the program can still set its text), FALSE editable again. Nonzero when it was done.
inline constexpr UINT EM_SETREADONLY = 0x00CF;

inline constexpr int HELPINFO_WINDOW = 0x0001;

struct HELPINFO {
    UINT cbSize = sizeof(HELPINFO);
    int iContextType = HELPINFO_WINDOW;
    int iCtrlId = 0;
    HANDLE hItemHandle = nullptr;  // the window asking for help
    DWORD_PTR dwContextId = 0;
    POINT MousePos;
};

inline constexpr DWORD DLL_PROCESS_DETACH = 0;
inline constexpr DWORD DLL_PROCESS_ATTACH = 1;

// Shows help from a help file. For HELP_CONTEXTMENU and HELP_WM_HELP, dwData points to the help
// map: pairs of (control id, help context id) ended by (0, 0); hWndMain is the control whose
// topic is wanted. For HELP_FINDER hWndMain is the window asking.
BOOL WinHelpA(HWND hWndMain, const char* lpszHelp, UINT uCommand, ULONG_PTR dwData);

HINSTANCE GetModuleHandleA(const char* lpModuleName);
// Copies string resource uID of the module into the buffer; the number of characters copied,
// 0 when the module has no such string.
int LoadStringA(HINSTANCE hInstance, UINT uID, char* lpBuffer, int cchBufferMax);
