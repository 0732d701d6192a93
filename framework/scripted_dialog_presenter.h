#pragma once
// Runs dialogs from the host's input, one line per user action, and writes what the dialog shows
// to the transcript. When a dialog opens, the transcript gets its caption and every box with its
// label, its member name and its text (and "(read-only)" after a box that takes no typing); then
// each line is read at the prompt "\n<caption>:" and its effect written after it. The lines:
//
//   NAME=VALUE      types VALUE into the box NAME (a member name such as cableTension, any case,
//                   or a control id such as -1); a read-only box refuses it with a message
//   OK, Cancel      presses that button (IDOK, IDCANCEL)
//   HELP            presses the button labelled "HELP"
//   F1 [NAME]       asks for help on a control (on the focused one without a name)
//   RCLICK NAME     clicks a control with the right mouse button
//
// A cancelled input line (^C) is Esc: it cancels the dialog. A line not understood gets a short
// message and the dialog stays open. When the input ends while a dialog is open, the transcript
// says so, the dialog is cancelled, and inputEnded() answers true from then on.

#include <string_view>

#include "editor/line_source.h"
#include "editor/transcript.h"
#include "framework/dialog_presenter.h"

namespace fennimar {

class ScriptedDialogPresenter final : public DialogPresenter {
  public:
    ScriptedDialogPresenter(LineSource& source, Transcript& transcript)
        : source_(source), transcript_(transcript) {}

    void run(DialogSession& session) override;
    int showMessage(std::string_view text, UINT type) override;
    void showHelp(const HelpDisplay& help) override;

    // The input ended while a dialog was open.
    [[nodiscard]] bool inputEnded() const { return inputEnded_; }

  private:
    void perform(DialogSession& session, std::string_view line);
    void typeInto(DialogSession& session, std::string_view name, std::string_view value);
    void writeBox(const DialogSession& session, std::size_t index);
    void writeFocus(const DialogSession& session);
    [[nodiscard]] const char* indent() const;

    LineSource& source_;
    Transcript& transcript_;
    int openDialogs_ = 0;
    bool inputEnded_ = false;
};

}  // namespace fennimar
