/*
 * Joins a running host to the browser pages: it takes over the host's transcript listener, line
 * source and dialog presenter, keeps what the pages show in plain members, and hands it to the
 * channel. A change to what is shown ends in publish(), which sends the whole state anew instead
 * of a difference. Printed text takes another path, through written() into folding_, whose
 * callback passes the folded lines on. The members have no lock, as the face runs on the command
 * thread alone.
 */
#include "web/workbench_face.h"

#include <vector>

#include "runtime/host_context.h"
#include "web/scene_store.h"
#include "web/web_dialog_presenter.h"
#include "web/web_line_source.h"
#include "web/workbench_channel.h"

namespace fennimar {
namespace {

// How often a command that keeps printing lets the pages see the drawing grow.
constexpr std::chrono::milliseconds kRefreshWhileWorking{400};

// A kind without a case here would leave the switch and reach the page as "text".
const char* kindName(RequestKind kind) {
    switch (kind) {
        case RequestKind::command:
            return "command";
        case RequestKind::point:
            return "point";
        case RequestKind::entity:
            return "entity";
        case RequestKind::text:
            return "text";
    }
    return "text";
}

}  // namespace

WorkbenchFace::WorkbenchFace(HostContext& host, WorkbenchChannel& channel, SceneStore& scene,
                             Transcript::Listener alsoTo)
    : host_(host),
      channel_(channel),
      scene_(scene),
      alsoTo_(std::move(alsoTo)),
      folding_([&channel](FoldChange change, const FoldedLine& line) {
          channel.followTranscript(change, line.text);
      }),
      lineSource_(std::make_unique<WebLineSource>(*this)),
      lastRefresh_(std::chrono::steady_clock::now()) {
    // What was printed before the face existed is folded first and the listener set after it, so
    // that the pages get the transcript from its start, in order and with nothing twice.
    folding_.write(host.transcript().text());
    host.transcript().setListener([this](std::string_view text) { written(text); });
    host.setLineSource(lineSource_.get());
    previousPresenter_ =
        host.dialogFramework().setPresenter(std::make_unique<WebDialogPresenter>(*this));
    refreshScene();
    publish();
}

WorkbenchFace::~WorkbenchFace() {
    // The host must let go of the face before its members are destroyed: the listener captures
    // this, and lineSource_ owns the source the host points to.
    host_.dialogFramework().setPresenter(std::move(previousPresenter_));
    host_.setLineSource(nullptr);
    host_.transcript().setListener(nullptr);
}

std::optional<PageAction> WorkbenchFace::waitForAction() {
    return channel_.waitForAction();
}

void WorkbenchFace::written(std::string_view text) {
    if (alsoTo_) {
        alsoTo_(text);
    }
    folding_.write(text);
    const auto now = std::chrono::steady_clock::now();
    // A command that prints without prompting would otherwise keep downloads waiting too. A line
    // printed 300 ms after the last refresh does neither step; one at 450 ms does both.
    if (now - lastRefresh_ >= kRefreshWhileWorking) {
        refreshScene();
        channel_.runJobs();
    }
}

void WorkbenchFace::refreshScene() {
    // Taken before the update, so the interval counts from a refresh's start: an update of 150 ms
    // leaves 250 ms.
    lastRefresh_ = std::chrono::steady_clock::now();
    channel_.publishSceneVersion(scene_.update(host_.drawing()));
}

void WorkbenchFace::ask(std::string_view prompt, const InputRequest& request) {
    // Prompts begin with their line break; the page shows the prompt on a line of its own.
    while (!prompt.empty() && prompt.front() == '\n') {
        prompt.remove_prefix(1);
    }
    prompt_ = std::string(prompt);
    request_ = request;
    // A command prompt means that no command is running, so the last one's highlight goes and the
    // note about Esc may be given again. At other prompts the note needs an Esc since the prompt
    // before.
    if (request.kind == RequestKind::command) {
        highlight_.reset();
        cancelNoteSaid_ = false;
    } else if (cancelSent_ && !cancelNoteSaid_) {
        // The command went on past an Esc, as some of the module's prompts do (a cancel ends
        // the list of poles and the design goes on).
        host_.transcript().write("\nThe command goes on; press Esc again to cancel it.");
        cancelNoteSaid_ = true;
    }
    cancelSent_ = false;
    refreshScene();
    publish();
}

void WorkbenchFace::askNothing() {
    prompt_.clear();
    request_.reset();
    publish();
}

void WorkbenchFace::showDialog(std::optional<nlohmann::json> dialog) {
    dialog_ = std::move(dialog);
    publish();
}

void WorkbenchFace::setHighlight(std::optional<std::uint64_t> handle) {
    highlight_ = handle;
    publish();
}

void WorkbenchFace::setScales(double x, double y) {
    scales_ = {x, y};
    publish();
}

void WorkbenchFace::setFiles(std::string edited, std::string savesTo) {
    edited_ = std::move(edited);
    saveTarget_ = std::move(savesTo);
    publish();
}

void WorkbenchFace::cancelSent() {
    cancelSent_ = true;
}

void WorkbenchFace::showPopup(std::string_view kind, std::string_view title,
                              std::string_view text) {
    popup_ = nlohmann::json{{"kind", kind}, {"title", title}, {"text", text}};
    publish();
    // Other actions that arrive while the popup is open are taken and dropped.
    while (const std::optional<PageAction> action = waitForAction()) {
        if (action->kind == ActionKind::dismiss || action->kind == ActionKind::cancel) {
            break;
        }
    }
    popup_.reset();
    publish();
}

void WorkbenchFace::publish() {
    using nlohmann::json;
    json request = {{"kind", "none"}};
    if (request_) {
        request = {{"kind", kindName(request_->kind)}, {"keywords", request_->keywords}};
        if (request_->basePoint) {
            request["base"] = json::array({request_->basePoint->x, request_->basePoint->y});
        }
    }
    json picked = json::array();
    const std::vector<AcGePoint3d>& taken = host_.input().pointsOfCommand();
    // Of 1200 points the first 200 are left out. The sizes are compared before subtracting because
    // they are unsigned, and 5 - 1000 would wrap round.
    for (std::size_t i = taken.size() > kMostPicked ? taken.size() - kMostPicked : 0;
         i < taken.size(); ++i) {
        picked.push_back(json::array({taken[i].x, taken[i].y}));
    }
    const json state = {
        {"drawing", edited_.empty() ? host_.drawingFileName() : edited_},
        {"prompt", prompt_},
        {"request", std::move(request)},
        {"dialog", dialog_ ? *dialog_ : json(nullptr)},
        {"popup", popup_ ? *popup_ : json(nullptr)},
        {"highlight", highlight_ ? json(AcDbHandle(*highlight_).text()) : json(nullptr)},
        {"scales", scales_ ? json::array({scales_->first, scales_->second}) : json(nullptr)},
        {"pickBox", kPickBoxPixels},
        {"picked", std::move(picked)},
        {"savesTo", saveTarget_}};
    // Bytes that are not valid UTF-8 are replaced, where the default handler would throw. Indent
    // -1 gives one line with a brace at each end, as the cut below needs: {"a":1} has 7
    // characters, and 5 from index 1 are "a":1.
    const std::string text = state.dump(-1, ' ', false, json::error_handler_t::replace);
    // The members without the object's braces: the channel adds "driving" for each page.
    channel_.publishState(text.substr(1, text.size() - 2));
}

}  // namespace fennimar
