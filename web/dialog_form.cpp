/*
 * Turns a running dialog into the JSON object its page is built from. One pass over the session's
 * controls fills two parallel arrays, so position i in "controls" and in "texts" is the same
 * control, and "focus" is given as such a position too. A control's own "text" comes from its
 * template, while "texts" holds what the session has for it now.
 */
#include "web/dialog_form.h"

#include "framework/dialog_session.h"
#include "framework/window_styles.h"

namespace fennimar {
namespace {

// The three text kinds share one name, as they differ only in the side alignment reports. The
// return after the switch answers for a value outside the listed kinds.
const char* kindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::DefaultPushButton:
            return "default";
        case ControlKind::PushButton:
            return "button";
        case ControlKind::LeftText:
        case ControlKind::RightText:
        case ControlKind::CenterText:
            return "label";
        case ControlKind::EditText:
            return "edit";
        case ControlKind::GroupBox:
            return "group";
    }
    return "label";
}

// Style bits count only for edit boxes, because Win32 gives the same low bits other meanings in
// other control classes. Right is tested before centre, so an edit box with both bits set is
// "right".
const char* alignment(const ControlTemplate& control) {
    if (control.kind == ControlKind::RightText ||
        (control.isEdit() && (control.style & ES_RIGHT) != 0)) {
        return "right";
    }
    if (control.kind == ControlKind::CenterText ||
        (control.isEdit() && (control.style & ES_CENTER) != 0)) {
        return "center";
    }
    return "left";
}

}  // namespace

nlohmann::json dialogFormJson(const DialogSession& session) {
    using nlohmann::json;
    const DialogTemplate& frame = session.dialogTemplate();
    json controls = json::array();
    json texts = json::array();
    for (std::size_t i = 0; i < session.controlCount(); ++i) {
        const ControlTemplate& control = session.control(i);
        controls.push_back({{"kind", kindName(control.kind)},
                            {"id", control.id},
                            {"text", control.text},
                            {"x", control.x},
                            {"y", control.y},
                            {"w", control.width},
                            {"h", control.height},
                            {"align", alignment(control)},
                            {"readOnly", session.readOnly(i)},
                            {"disabled", control.disabled()},
                            {"member", session.memberName(i)},
                            {"label", control.isEdit() ? session.label(i) : std::string()}});
        texts.push_back(session.text(i));
    }
    // Position 0 is a real focus, so the optional itself is tested, not its value: focus on the
    // first control gives 0, no focus gives null.
    const std::optional<std::size_t> focus = session.focus();
    return {{"caption", session.caption()},
            {"font", json::array({frame.fontName, frame.fontSize})},
            {"width", frame.width},
            {"height", frame.height},
            {"controls", std::move(controls)},
            {"texts", std::move(texts)},
            {"focus", focus ? json(*focus) : json(nullptr)},
            {"tabOrder", session.tabOrder()}};
}

}  // namespace fennimar
