#pragma once
// The browser face of our host, the third beside the terminal and scripts: for its lifetime it
// is the host's input source (web_line_source.h), its dialog presenter
// (web_dialog_presenter.h) and its transcript listener, as the terminal's binding is. It runs on
// the command thread; it hands what the command line shows to the pages through the channel (its
// lines with each run of progress lines folded into one status line, as the terminal shows them)
// and takes their actions from it.
//
// The face's state, as each page's stream gets it (the members besides "driving"):
//   "drawing"   the drawing's file name: the file opened, once the program has said it, else the
//               host's drawing name
//   "prompt"    the prompt asked now, without its line break; "" while a command works
//   "request"   {"kind": "command" | "point" | "entity" | "text" | "none", "base": [x, y],
//                "keywords": ["eXit"]}: what a click or a typed line answers now
//   "dialog"    the open dialog (dialog_form.h), or null
//   "popup"     {"kind": "message" | "help", "title": "...", "text": "..."}, or null
//   "highlight" the handle of the entity just selected, or null
//   "scales"    [x, y] feet per drawing unit, from the last dialog that showed them, or null
//   "pickBox"   half the side of the pick box, in screen pixels, for snapping and selecting
//   "picked"    [[x, y], ...]: the points the running command has taken (the last kMostPicked)
//   "savesTo"   the file SAVE writes, or "" when the program has not said

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "editor/input_request.h"
#include "editor/progress_runs.h"
#include "editor/transcript.h"
#include "framework/dialog_presenter.h"
#include "web/page_action.h"

namespace fennimar {

class HostContext;
class SceneStore;
class WorkbenchChannel;
class WebLineSource;

class WorkbenchFace {
  public:
    // Half the side of the pick box, in screen pixels.
    static constexpr int kPickBoxPixels = 6;
    // The running command's points the page marks, at most.
    static constexpr std::size_t kMostPicked = 1000;

    // `alsoTo` gets the transcript as it is written too (the program's transcript file).
    WorkbenchFace(HostContext& host, WorkbenchChannel& channel, SceneStore& scene,
                  Transcript::Listener alsoTo = nullptr);
    ~WorkbenchFace();
    WorkbenchFace(const WorkbenchFace&) = delete;
    WorkbenchFace& operator=(const WorkbenchFace&) = delete;
    WorkbenchFace(WorkbenchFace&&) = delete;
    WorkbenchFace& operator=(WorkbenchFace&&) = delete;

    [[nodiscard]] HostContext& host() const { return host_; }

    // The next action of the driving page; nothing once the workbench stops.
    std::optional<PageAction> waitForAction();

    // ---- What the page shows; each change is published at once.
    void ask(std::string_view prompt, const InputRequest& request);
    void askNothing();
    void showDialog(std::optional<nlohmann::json> dialog);
    void setHighlight(std::optional<std::uint64_t> handle);
    void setScales(double x, double y);
    // The drawing file opened and the file SAVE writes, for the page to name.
    void setFiles(std::string edited, std::string savesTo);
    // Esc was sent at a command's prompt; the next prompt, if the command goes on past it, says
    // once in the command line that a second Esc cancels.
    void cancelSent();
    // Shows a message or a help topic until the page dismisses it (or the workbench stops).
    void showPopup(std::string_view kind, std::string_view title, std::string_view text);

    // Brings the pages' scene in line with the drawing.
    void refreshScene();

  private:
    void written(std::string_view text);
    void publish();

    HostContext& host_;
    WorkbenchChannel& channel_;
    SceneStore& scene_;
    Transcript::Listener alsoTo_;
    ProgressRuns folding_;
    std::unique_ptr<WebLineSource> lineSource_;
    std::unique_ptr<DialogPresenter> previousPresenter_;

    std::string prompt_;
    std::optional<InputRequest> request_;
    std::optional<nlohmann::json> dialog_;
    std::optional<nlohmann::json> popup_;
    std::optional<std::uint64_t> highlight_;
    std::optional<std::pair<double, double>> scales_;
    std::string edited_;
    std::string saveTarget_;
    bool cancelSent_ = false;
    bool cancelNoteSaid_ = false;  // in the running command
    std::chrono::steady_clock::time_point lastRefresh_;
};

}  // namespace fennimar
