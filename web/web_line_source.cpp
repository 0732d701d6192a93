/*
 * Turns the page's actions into the input lines that a prompt reads. readLine asks the page with
 * the request the host has at that moment, takes actions until one answers it, and withdraws the
 * question before it returns.
 */
#include "web/web_line_source.h"

#include "editor/entity_pick.h"
#include "editor/number_text.h"
#include "runtime/host_context.h"
#include "web/workbench_face.h"

namespace fennimar {
namespace {

constexpr std::string_view kOrigin = "browser";

InputLine typed(std::string text, bool cancel = false) {
    return InputLine{std::move(text), cancel, std::string(kOrigin), 0, std::nullopt};
}

}  // namespace

std::optional<InputLine> WebLineSource::readLine(std::string_view prompt) {
    HostContext& host = face_.host();
    const InputRequest request = host.input().request();
    face_.ask(prompt, request);
    while (const std::optional<PageAction> action = face_.waitForAction()) {
        switch (action->kind) {
            case ActionKind::line:
                face_.askNothing();
                return typed(action->text);
            case ActionKind::cancel:
                // cancelSent is called only when something other than a command was asked for; the
                // cancelled line is returned in either case.
                if (request.kind != RequestKind::command) {
                    face_.cancelSent();
                }
                face_.askNothing();
                return typed("", true);
            case ActionKind::point: {
                if (request.kind == RequestKind::point) {
                    face_.askNothing();
                    return typed(shortestPointText(action->x, action->y));
                }
                if (request.kind == RequestKind::entity) {
                    // The host's selection, with the screen's pick box: the entity shown is the
                    // one the command gets.
                    const AcDbObjectId hit =
                        pickEntity(host.drawing(), {action->x, action->y}, action->pickBoxHalfSize);
                    // A click that hits nothing clears the highlight and is still returned as a
                    // point, so the command learns of the miss too.
                    face_.setHighlight(hit.isNull()
                                           ? std::nullopt
                                           : std::optional(host.drawing().handleOf(hit).value()));
                    face_.askNothing();
                    InputLine line = typed(shortestPointText(action->x, action->y));
                    // The pick box travels with the point, so that the command can pick within the
                    // same bounds.
                    line.pickBoxHalfSize = action->pickBoxHalfSize;
                    return line;
                }
                // Leaves the switch, not the loop: the prompt stands and the next action is
                // awaited.
                break;
            }
            case ActionKind::dialog:
            case ActionKind::dismiss:
            case ActionKind::takeOver:
                break;
        }
    }
    face_.askNothing();
    return std::nullopt;
}

}  // namespace fennimar
