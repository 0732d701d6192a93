#pragma once
// How the host shows dialogs, messages and help. The framework hands a presenter each modal
// dialog as a running DialogSession and asks it to show message boxes and help topics; a scripted
// presenter reads the user's actions from the host's input, a terminal presenter draws a form.

#include <string>
#include <string_view>

#include "host/afxdefs.h"

namespace fennimar {

class DialogSession;

enum class HelpStyle {
    ContextMenu,  // the "What's This?" entry of a control's context menu, chosen
    Popup,        // a control's pop-up topic (F1 on the control)
    Contents,     // the help file's contents and index
    Topic,        // one topic asked for by its context id
};

// One thing the help system shows.
struct HelpDisplay {
    HelpStyle style = HelpStyle::Popup;
    std::string helpFile;  // as the caller named it, such as "poleline"
    DWORD contextId = 0;   // 0 when no topic was found (or for the contents)
    std::string title;     // empty when no topic was found
    std::string text;      // lines separated by '\n'
};

class DialogPresenter {
  public:
    DialogPresenter() = default;
    virtual ~DialogPresenter() = default;
    DialogPresenter(const DialogPresenter&) = delete;
    DialogPresenter& operator=(const DialogPresenter&) = delete;
    DialogPresenter(DialogPresenter&&) = delete;
    DialogPresenter& operator=(DialogPresenter&&) = delete;

    // Shows the dialog and lets the user work in it until session.ended(). The dialog's
    // initialisation has already run. Returning while the dialog is still open cancels it.
    virtual void run(DialogSession& session) = 0;
    // A message box (AfxMessageBox, or one of the framework's own); the button pressed, IDOK for
    // a plain message. Called while a dialog runs or outside any.
    virtual int showMessage(std::string_view text, UINT type) = 0;
    // A help topic, the help file's contents, or the notice that a control has no topic.
    virtual void showHelp(const HelpDisplay& help) = 0;
};

}  // namespace fennimar
