#pragma once
// What the framework's tests share: a framework of their own made current for a test, a
// presenter that records what it is asked to show and runs the test's actions, a line source of
// fixed lines, and the paths of the source tree.

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/line_source.h"
#include "framework/dialog_framework.h"
#include "framework/dialog_presenter.h"
#include "framework/dialog_session.h"

namespace fennimar::test {

[[nodiscard]] std::filesystem::path sourceDir();
[[nodiscard]] std::filesystem::path resourcesDir();
[[nodiscard]] std::filesystem::path testDataDir();

// A DialogFramework that currentDialogFramework() answers while the object lives.
class ScopedFramework {
  public:
    DialogFramework& operator*() { return framework_; }
    DialogFramework* operator->() { return &framework_; }

  private:
    DialogFramework framework_;
    ScopedDialogFramework current_{framework_};
};

struct RecordedMessage {
    std::string text;
    UINT type = 0;
};

class RecordingPresenter final : public DialogPresenter {
  public:
    using Actions = std::function<void(DialogSession&)>;

    // The actions a run performs; without any, the dialog is left open (and so cancelled).
    void setActions(Actions actions) { actions_ = std::move(actions); }

    void run(DialogSession& session) override {
        ++runs;
        if (actions_) {
            actions_(session);
        }
    }
    int showMessage(std::string_view text, UINT type) override {
        messages.push_back({std::string(text), type});
        return IDOK;
    }
    void showHelp(const HelpDisplay& help) override { helps.push_back(help); }

    std::vector<RecordedMessage> messages;
    std::vector<HelpDisplay> helps;
    int runs = 0;

  private:
    Actions actions_;
};

// Installs a RecordingPresenter in the framework and gives access to it.
RecordingPresenter& installRecordingPresenter(DialogFramework& framework);

class FixedLineSource final : public LineSource {
  public:
    explicit FixedLineSource(const std::vector<std::string>& lines)
        : lines_(lines.begin(), lines.end()) {}
    std::optional<InputLine> readLine(std::string_view /*prompt*/) override {
        if (lines_.empty()) {
            return std::nullopt;
        }
        InputLine line{lines_.front(), lines_.front() == "^C", "test", ++lineNumber_, std::nullopt};
        lines_.pop_front();
        return line;
    }

  private:
    std::deque<std::string> lines_;
    int lineNumber_ = 0;
};

// The control index of the first control with this id (the test fails when there is none).
std::size_t indexOf(const DialogSession& session, int id);

}  // namespace fennimar::test
