/*
 * Numeric style flags sit beside a table that pairs each with its spelling, and styleValue
 * searches that table for one name at a time. A constant missing from the table still compiles but
 * cannot be found by name, so a new style needs both entries.
 */
#pragma once
// Window, dialog and control style flags as the platform's resource scripts name them. The
// resource-script reader resolves these names; presenters read the flags they care about (tab
// stop, alignment, default button).

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "host/afxdefs.h"

namespace fennimar {

inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
// Contains the WS_BORDER bit: 0x00C00000 & 0x00800000 is nonzero, so a captioned window also tests
// as bordered.
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;

// The low bits depend on the kind of window: 0x0800 is DS_CENTER on a dialog but ES_READONLY on an
// edit box, so know the kind before testing them.
inline constexpr DWORD DS_SETFONT = 0x0040;
inline constexpr DWORD DS_MODALFRAME = 0x0080;
inline constexpr DWORD DS_CENTER = 0x0800;

// Zero means that no other alignment is set, so a bitwise test for ES_LEFT never succeeds; check
// that ES_CENTER and ES_RIGHT are clear.
inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_CENTER = 0x0001;
inline constexpr DWORD ES_RIGHT = 0x0002;
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_READONLY = 0x0800;
inline constexpr DWORD ES_NUMBER = 0x2000;

inline constexpr DWORD SS_LEFT = 0x0000;
inline constexpr DWORD SS_CENTER = 0x0001;
inline constexpr DWORD SS_RIGHT = 0x0002;

inline constexpr DWORD BS_PUSHBUTTON = 0x0000;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
// A button type and not a single flag: 0x0007 & BS_DEFPUSHBUTTON is 1, so a group box passes a
// one-bit test for the default button.
inline constexpr DWORD BS_GROUPBOX = 0x0007;

inline constexpr DWORD WS_EX_CONTEXTHELP = 0x00000400;

struct StyleName {
    std::string_view name;
    DWORD value;
};

// Every style name a resource script may use.
inline constexpr std::array styleNames{
    StyleName{"WS_POPUP", WS_POPUP},
    StyleName{"WS_CHILD", WS_CHILD},
    StyleName{"WS_VISIBLE", WS_VISIBLE},
    StyleName{"WS_DISABLED", WS_DISABLED},
    StyleName{"WS_CAPTION", WS_CAPTION},
    StyleName{"WS_BORDER", WS_BORDER},
    StyleName{"WS_VSCROLL", WS_VSCROLL},
    StyleName{"WS_HSCROLL", WS_HSCROLL},
    StyleName{"WS_SYSMENU", WS_SYSMENU},
    StyleName{"WS_GROUP", WS_GROUP},
    StyleName{"WS_TABSTOP", WS_TABSTOP},
    StyleName{"DS_SETFONT", DS_SETFONT},
    StyleName{"DS_MODALFRAME", DS_MODALFRAME},
    StyleName{"DS_CENTER", DS_CENTER},
    StyleName{"ES_LEFT", ES_LEFT},
    StyleName{"ES_CENTER", ES_CENTER},
    StyleName{"ES_RIGHT", ES_RIGHT},
    StyleName{"ES_MULTILINE", ES_MULTILINE},
    StyleName{"ES_AUTOHSCROLL", ES_AUTOHSCROLL},
    StyleName{"ES_READONLY", ES_READONLY},
    StyleName{"ES_NUMBER", ES_NUMBER},
    StyleName{"SS_LEFT", SS_LEFT},
    StyleName{"SS_CENTER", SS_CENTER},
    StyleName{"SS_RIGHT", SS_RIGHT},
    StyleName{"BS_PUSHBUTTON", BS_PUSHBUTTON},
    StyleName{"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON},
    StyleName{"BS_GROUPBOX", BS_GROUPBOX},
    StyleName{"WS_EX_CONTEXTHELP", WS_EX_CONTEXTHELP},
};

// The match is exact and case-sensitive. ES_LEFT gives an optional holding 0 while an unknown name
// gives an empty one, so test the optional and not the number.
[[nodiscard]] constexpr std::optional<DWORD> styleValue(std::string_view name) {
    const auto* style = std::find_if(styleNames.begin(), styleNames.end(),
                                     [name](const StyleName& known) { return known.name == name; });
    return style == styleNames.end() ? std::nullopt : std::optional<DWORD>(style->value);
}

}  // namespace fennimar
