#pragma once
// A dialog template as a resource script describes it: the dialog's frame and its controls in
// template order (which is also the tab order). Positions and sizes are in dialog units.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "framework/window_styles.h"
#include "host/afxdefs.h"

namespace fennimar {

enum class ControlKind {
    DefaultPushButton,  // DEFPUSHBUTTON
    PushButton,         // PUSHBUTTON
    LeftText,           // LTEXT: a label
    RightText,          // RTEXT
    CenterText,         // CTEXT
    EditText,           // EDITTEXT: a text box
    GroupBox,           // GROUPBOX
};

struct ControlTemplate {
    ControlKind kind = ControlKind::LeftText;
    std::string text;  // empty for a text box
    int id = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    DWORD style = 0;  // the kind's default flags combined with the script's
    DWORD exStyle = 0;
    int line = 0;  // line of the resource script

    [[nodiscard]] bool isButton() const {
        return kind == ControlKind::DefaultPushButton || kind == ControlKind::PushButton;
    }
    [[nodiscard]] bool isLabel() const {
        return kind == ControlKind::LeftText || kind == ControlKind::RightText ||
               kind == ControlKind::CenterText;
    }
    [[nodiscard]] bool isEdit() const { return kind == ControlKind::EditText; }
    [[nodiscard]] bool tabStop() const { return (style & WS_TABSTOP) != 0; }
    [[nodiscard]] bool disabled() const { return (style & WS_DISABLED) != 0; }
};

struct DialogTemplate {
    UINT id = 0;
    bool extended = false;  // DIALOGEX
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string caption;
    int fontSize = 0;  // 0: no FONT statement
    std::string fontName;
    std::vector<ControlTemplate> controls;
};

struct StringResource {
    UINT id = 0;
    std::string text;
};

// Everything one resource script holds.
struct ResourceScript {
    std::vector<DialogTemplate> dialogs;
    std::vector<StringResource> strings;

    [[nodiscard]] const DialogTemplate* findDialog(UINT id) const {
        const auto found =
            std::find_if(dialogs.begin(), dialogs.end(),
                         [id](const DialogTemplate& dialog) { return dialog.id == id; });
        return found == dialogs.end() ? nullptr : &*found;
    }
    [[nodiscard]] const StringResource* findString(UINT id) const {
        const auto found =
            std::find_if(strings.begin(), strings.end(),
                         [id](const StringResource& string) { return string.id == id; });
        return found == strings.end() ? nullptr : &*found;
    }
};

}  // namespace fennimar
