#pragma once
// Basic types of the operating system's interface, as the dialog framework and the help system
// use them.

#include <cstdint>

using BOOL = int;
using UINT = unsigned int;
using DWORD = std::uint32_t;
using WORD = std::uint16_t;
using LONG = std::int32_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using LPVOID = void*;
// A window message's arguments and its result.
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// Macros, as the platform has them (curses defines the same two).
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// A loaded module (its instance and its resources).
using HINSTANCE = struct HINSTANCE__*;
// A window: a dialog or one of its controls.
using HWND = struct HWND__*;
using HANDLE = void*;

struct POINT {
    LONG x = 0;
    LONG y = 0;
};
