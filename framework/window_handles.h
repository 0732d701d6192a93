#pragma once
// What the framework's module and window handles point to. Only the framework mints them: a
// module handle by DialogFramework::createModuleHandle, a window handle for each window of a
// running dialog. Code outside the framework treats them as opaque values.

#include <cstddef>
#include <filesystem>
#include <string>

#include "host/afxdefs.h"

class CWnd;
namespace fennimar {
class DialogSession;
}

// NOLINTBEGIN(bugprone-reserved-identifier): the platform spells the handle types so.
struct HINSTANCE__ {
    std::string fileName;
    std::filesystem::path resourceFolder;
    bool loaded = true;
};

struct HWND__ {
    fennimar::DialogSession* session = nullptr;
    CWnd* window = nullptr;
    int controlId = 0;  // 0 for the dialog itself
    std::string text;   // the caption of the dialog, the text of a control
    DWORD style = 0;    // the window's style flags, as its template gave them and as changed since
};
// NOLINTEND(bugprone-reserved-identifier)
