#include "editor/command_input.h"

#include <algorithm>
#include <utility>

#include "editor/entity_pick.h"
#include "editor/point_input.h"
#include "host/adscodes.h"

namespace fennimar {
namespace {

constexpr std::string_view kCancelEcho = "*Cancel*";

std::string_view invalidPointMessage(const KeywordList& keywords) {
    return keywords.empty() ? "\nInvalid point." : "\nPoint or option keyword required.";
}

}  // namespace

void CommandInput::initGet(int controlBits, std::string_view keywords) {
    pending_ = Request{controlBits, KeywordList(keywords)};
}

void CommandInput::clearInitGet() {
    pending_.reset();
}

CommandInput::Request CommandInput::takeRequest() {
    Request request = pending_.value_or(Request{});
    pending_.reset();
    return request;
}

std::optional<InputLine> CommandInput::readLine(std::string_view prompt) {
    if (source_ == nullptr) {
        return std::nullopt;
    }
    std::optional<InputLine> line = source_->readLine(prompt);
    if (line) {
        lastPosition_ = {line->origin, line->lineNumber};
    }
    return line;
}

std::optional<InputLine> CommandInput::readRequestLine(std::string_view prompt) {
    std::optional<InputLine> line = readLine(prompt);
    if (!line) {
        endedInsideRequest_ = lastPosition_;
    }
    return line;
}

int CommandInput::getPoint(const AcGePoint3d* /*basePoint*/, std::string_view prompt,
                           AcGePoint3d& result) {
    // The base point only draws a rubber band on a screen; "@" input is relative to LASTPOINT,
    // which the previous pick has set.
    const Request request = takeRequest();
    while (true) {
        const std::optional<InputLine> line = readRequestLine(prompt);
        if (!line) {
            transcript_.write(prompt);
            return RTCAN;
        }
        const PointInput input = parsePointInput(line->text, lastPoint_, request.keywords);
        if (line->cancel || input.kind == PointInputKind::cancel) {
            transcript_.promptAndAnswer(prompt, kCancelEcho);
            return RTCAN;
        }
        transcript_.promptAndAnswer(prompt, trimBlanks(line->text));
        switch (input.kind) {
            case PointInputKind::point:
                lastPoint_ = input.point;
                result = input.point;
                return RTNORM;
            case PointInputKind::keyword:
                lastKeyword_ = input.keyword;
                return RTKWORD;
            case PointInputKind::empty:
                if ((request.controlBits & RSG_NONULL) == 0) {
                    return RTNONE;
                }
                break;
            case PointInputKind::cancel:
            case PointInputKind::invalid:
                break;
        }
        transcript_.write(invalidPointMessage(request.keywords));
    }
}

int CommandInput::entSel(std::string_view prompt, const DrawingDatabase& drawing,
                         double pickBoxHalfSize, AcDbObjectId& entity, AcGePoint3d& pickedPoint) {
    const Request request = takeRequest();
    const double halfSize = std::max(pickBoxHalfSize, 0.0);
    while (true) {
        const std::optional<InputLine> line = readRequestLine(prompt);
        if (!line) {
            transcript_.write(prompt);
            return RTCAN;
        }
        const PointInput input = parsePointInput(line->text, lastPoint_, request.keywords);
        if (line->cancel || input.kind == PointInputKind::cancel) {
            transcript_.promptAndAnswer(prompt, kCancelEcho);
            return RTCAN;
        }
        transcript_.promptAndAnswer(prompt, trimBlanks(line->text));
        switch (input.kind) {
            case PointInputKind::point: {
                lastPoint_ = input.point;
                const AcDbObjectId hit = pickEntity(drawing, input.point.convert2d(), halfSize);
                if (!hit.isNull()) {
                    entity = hit;
                    pickedPoint = input.point;
                    return RTNORM;
                }
                transcript_.write("\nNothing found.");
                continue;
            }
            case PointInputKind::keyword:
                lastKeyword_ = input.keyword;
                return RTKWORD;
            case PointInputKind::empty:
                return RTERROR;
            case PointInputKind::cancel:
            case PointInputKind::invalid:
                break;
        }
        transcript_.write(invalidPointMessage(request.keywords));
    }
}

}  // namespace fennimar
