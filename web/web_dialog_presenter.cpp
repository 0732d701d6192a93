/*
 * Runs a dialog session on the page: each round waits for one page action, performs it on the
 * session and sends the form again, until the session ends. A plain message that comes up while an
 * action is performed is held in deferred_ and shown at the end of that round; help and other
 * messages go out at once. After the loop the scales typed into the dialog are passed on and the
 * form is taken away.
 */
#include "web/web_dialog_presenter.h"

#include <optional>
#include <string>
#include <vector>

#include "editor/point_input.h"
#include "framework/dialog_session.h"
#include "host/winuser.h"
#include "web/dialog_form.h"
#include "web/workbench_face.h"

namespace fennimar {
namespace {

// The boxes whose values the page's cursor read-out takes as the drawing's scales, in feet per
// drawing unit.
constexpr std::string_view kXScaleMember = "xScaleFeetperInch";
constexpr std::string_view kYScaleMember = "yScaleFeetperInch";

// Brings the form's state the page sent into the session: the boxes' texts and the focus.
void applyForm(DialogSession& session, const PageAction& action) {
    for (const auto& [index, text] : action.texts) {
        // Indexes come from the page and are checked against the session. Only an edit box whose
        // text differs is set, so a box the user left alone is not touched.
        if (index < session.controlCount() && session.control(index).isEdit() &&
            session.text(index) != text) {
            session.setText(index, text);
        }
    }
    if (action.focus && *action.focus < session.controlCount()) {
        session.setFocus(*action.focus);
    }
}

void perform(DialogSession& session, const PageAction& action) {
    if (action.kind == ActionKind::cancel) {
        session.cancel();
        return;
    }
    if (action.kind != ActionKind::dialog) {
        return;
    }
    // The form goes in before the operation, so a pressed button works on the texts the user sees.
    // For DialogOp::type this is all there is to do.
    applyForm(session, action);
    switch (action.dialogOp) {
        case DialogOp::press:
            session.pressButton(action.buttonId);
            break;
        case DialogOp::help:
            if (action.control < session.controlCount()) {
                session.helpOnControl(action.control);
            }
            break;
        case DialogOp::contextHelp:
            if (action.control < session.controlCount()) {
                session.contextMenuOnControl(action.control);
            }
            break;
        case DialogOp::cancel:
            session.cancel();
            break;
        case DialogOp::type:
            break;
    }
}

std::optional<double> memberValue(const DialogSession& session, std::string_view member) {
    const std::optional<std::size_t> index = session.findMember(member);
    return index ? parseReal(session.text(*index)) : std::nullopt;
}

}  // namespace

void WebDialogPresenter::run(DialogSession& session) {
    face_.showDialog(dialogFormJson(session));
    while (!session.ended()) {
        const std::optional<PageAction> action = face_.waitForAction();
        if (!action) {
            session.cancel();
            break;
        }
        performing_ = true;
        perform(session, *action);
        performing_ = false;
        if (!session.ended()) {
            face_.showDialog(dialogFormJson(session));
        }
        // Runs even when the action ended the session, so a message held during that action still
        // shows.
        showDeferredMessages(session);
    }
    const std::optional<double> x = memberValue(session, kXScaleMember);
    const std::optional<double> y = memberValue(session, kYScaleMember);
    // A dialog without these boxes, or with a value not above zero, leaves the scales as they
    // were.
    if (x && y && *x > 0.0 && *y > 0.0) {
        face_.setScales(*x, *y);
    }
    face_.showDialog(std::nullopt);
}

int WebDialogPresenter::showMessage(std::string_view text, UINT type) {
    constexpr UINT kButtons = 0x000F;
    // The mask keeps the button set and drops the icon: MB_OK | MB_ICONERROR is 0x10, and 0x10 &
    // 0x0F is 0, which is MB_OK.
    if (performing_ && (type & kButtons) == MB_OK) {
        deferred_.emplace_back(text);
        return IDOK;
    }
    face_.showPopup("message", "Fennimar", text);
    return IDOK;
}

void WebDialogPresenter::showDeferredMessages(const DialogSession& session) {
    std::vector<std::string> messages;
    messages.swap(deferred_);
    const std::optional<std::size_t> focus = session.ended() ? std::nullopt : session.focus();
    const std::string box =
        focus && session.control(*focus).isEdit() ? session.label(*focus) : std::string();
    for (const std::string& text : messages) {
        // With the label "X scale", the text "Not a number." shows as "X scale: Not a number."; a
        // text that already holds the label stays as it is.
        if (box.empty() || text.find(box) != std::string::npos) {
            face_.showPopup("message", "Fennimar", text);
            continue;
        }
        std::string named = box;
        named.append(": ").append(text);
        face_.showPopup("message", "Fennimar", named);
    }
}

void WebDialogPresenter::showHelp(const HelpDisplay& help) {
    std::string title = help.title;
    if (title.empty()) {
        title = help.style == HelpStyle::Contents ? "Help Contents" : "Help";
    }
    face_.showPopup("help", title, help.text.empty() ? "No help topic." : help.text);
}

}  // namespace fennimar
