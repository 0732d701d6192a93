#pragma once
// Reads the platform's resource scripts (".rc"), a strict subset of them:
//
//   // a comment                          (to the end of the line)
//   #define IDC_NAME 1003                 (a symbol for a number)
//   101 DIALOG 0, 0, 259, 118             (or DIALOGEX; the id a number or a symbol)
//   STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
//   EXSTYLE WS_EX_CONTEXTHELP
//   CAPTION "Poleline Parameters"
//   FONT 8, "MS Sans Serif"
//   BEGIN                                 (or "{")
//       DEFPUSHBUTTON "OK",IDOK,133,89,50,14
//       PUSHBUTTON / LTEXT / RTEXT / CTEXT / GROUPBOX "text",id,x,y,width,height[,style[,exstyle]]
//       EDITTEXT id,x,y,width,height[,style[,exstyle]]
//   END                                   (or "}")
//   STRINGTABLE
//   BEGIN
//       1, "text"
//   END
//
// One statement per line. Strings are in double quotes; "" inside one is a quote, and \n, \t,
// \" and \\ are escapes. Ids and coordinates are numbers (decimal, or hexadecimal with 0x) or
// symbols: IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO, IDCLOSE, IDHELP,
// IDC_STATIC (-1), and those #defined earlier in the script. A style is flags joined by "|";
// "NOT flag" removes a flag from the control kind's default flags. Anything else is refused with
// the file name and line number.

#include <optional>
#include <string>
#include <string_view>

#include "framework/dialog_template.h"

namespace fennimar {

struct ResourceScriptResult {
    std::optional<ResourceScript> script;
    std::string error;  // "<file> line <n>: <what is wrong>" when script is empty
};

[[nodiscard]] ResourceScriptResult parseResourceScript(std::string_view text,
                                                       std::string_view fileName);

}  // namespace fennimar
