#pragma once
// Dialogs, messages and help on the page: the dialog is the same session of the same framework
// as on the terminal, laid out by the page from its template (dialog_form.h); the page sends the
// form's texts and focus with every button pressed and every help asked, and at once when the
// user types into a read-only box, and the framework does the rest (its data exchange, its
// message for a box that is not a number or that is read-only, its help). Messages and help
// topics show over the page until it dismisses them. A message with nothing to answer but OK
// that comes while the page's action is being performed shows once the action is done, naming
// the box the framework has put the focus on (the box it refused).

#include <string>
#include <vector>

#include "framework/dialog_presenter.h"

namespace fennimar {

class WorkbenchFace;

class WebDialogPresenter final : public DialogPresenter {
  public:
    explicit WebDialogPresenter(WorkbenchFace& face) : face_(face) {}

    void run(DialogSession& session) override;
    int showMessage(std::string_view text, UINT type) override;
    void showHelp(const HelpDisplay& help) override;

  private:
    void showDeferredMessages(const DialogSession& session);

    WorkbenchFace& face_;
    bool performing_ = false;
    std::vector<std::string> deferred_;
};

}  // namespace fennimar
