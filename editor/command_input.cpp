/*
 * Answers a command's requests for points, numbers, strings and entities from lines of a source.
 * Each request first takes the control bits and keywords that initGet left, then hands ask a
 * function that judges one answer; ask prompts again until that function returns a status, or
 * until the input ends or is cancelled. Point answers also update the last point, from which
 * relative input counts, and keyword answers the last keyword. An output parameter is written only
 * when the request returns RTNORM.
 */
#include "editor/command_input.h"

#include <algorithm>
#include <string>
#include <utility>

#include "editor/entity_pick.h"
#include "editor/point_input.h"
#include "host/adscodes.h"

namespace fennimar {
namespace {

constexpr std::string_view kCancelEcho = "*Cancel*";
constexpr std::string_view kCancelInput = "^C";

std::string_view invalidPointMessage(const KeywordList& keywords) {
    return keywords.empty() ? "\nInvalid point." : "\nPoint or option keyword required.";
}

}  // namespace

void CommandInput::initGet(int controlBits, std::string_view keywords) {
    // Replaces whatever an earlier call left pending; bits and keywords do not add up over calls.
    pending_ = Request{controlBits, KeywordList(keywords)};
}

void CommandInput::clearInitGet() {
    pending_.reset();
}

// Empties the pending request as it hands it over, so the settings serve one request, through all
// its repeated prompts, and not the next. With nothing pending it gives a default request.
CommandInput::Request CommandInput::takeRequest() {
    Request request = pending_.value_or(Request{});
    pending_.reset();
    return request;
}

std::optional<InputLine> CommandInput::read(std::string_view prompt, InputRequest request) {
    if (source_ == nullptr) {
        return std::nullopt;
    }
    // The request is kept in asking_ only while the source reads, so that it can be looked up
    // during that call; afterwards it is reset.
    asking_ = std::move(request);
    std::optional<InputLine> line = source_->readLine(prompt);
    asking_ = InputRequest{};
    // At the end of input the position stays that of the last line read, which readRequestLine
    // relies on.
    if (line) {
        lastPosition_ = {line->origin, line->lineNumber};
    }
    return line;
}

std::optional<InputLine> CommandInput::readLine(std::string_view prompt) {
    // A new command line starts a new list of points; those gathered before belong to the previous
    // command.
    pointsOfCommand_.clear();
    return read(prompt, InputRequest{RequestKind::command, std::nullopt, {}});
}

std::optional<InputLine> CommandInput::readRequestLine(std::string_view prompt,
                                                       InputRequest request) {
    std::optional<InputLine> line = read(prompt, std::move(request));
    if (!line) {
        // The input ran out while a command was still waiting for an answer. The last line read is
        // noted as the place where that happened.
        endedInsideRequest_ = lastPosition_;
    }
    return line;
}

int CommandInput::ask(std::string_view prompt, const InputRequest& asking,
                      const LineReader& readAnswer) {
    while (true) {
        const std::optional<InputLine> line = readRequestLine(prompt, asking);
        // No answer came, so the prompt is written here alone; it would otherwise be absent from
        // the transcript.
        if (!line) {
            transcript_.write(prompt);
            return RTCAN;
        }
        // This view points into the current line and dies with it, so readAnswer must copy
        // whatever it keeps.
        const std::string_view text = trimBlanks(line->text);
        // A cancel can come as a flag on the line or as the typed text "^C"; both are echoed
        // alike.
        if (line->cancel || text == kCancelInput) {
            transcript_.promptAndAnswer(prompt, kCancelEcho);
            return RTCAN;
        }
        transcript_.promptAndAnswer(prompt, text);
        const Answer answer = readAnswer(text, *line);
        // No status means the answer was refused: its message is written and the same prompt comes
        // again.
        if (answer.status) {
            return *answer.status;
        }
        transcript_.write(answer.message);
    }
}

int CommandInput::getPoint(const AcGePoint3d* basePoint, std::string_view prompt,
                           AcGePoint3d& result) {
    // The base point only draws a rubber band on a screen; "@" input is relative to LASTPOINT,
    // which the previous pick has set.
    const Request request = takeRequest();
    const InputRequest asking{RequestKind::point,
                              basePoint == nullptr ? std::nullopt : std::optional(*basePoint),
                              request.keywords.keywords()};
    return ask(prompt, asking, [&](std::string_view text, const InputLine& /*line*/) -> Answer {
        const PointInput input = parsePointInput(text, lastPoint_, request.keywords);
        switch (input.kind) {
            case PointInputKind::point:
                lastPoint_ = input.point;
                result = input.point;
                pointsOfCommand_.push_back(input.point);
                return {RTNORM, {}};
            case PointInputKind::keyword:
                lastKeyword_ = input.keyword;
                return {RTKWORD, {}};
            case PointInputKind::empty:
                // An empty answer ends the request with RTNONE unless RSG_NONULL is set; then it
                // is refused with the same message as an invalid point.
                if ((request.controlBits & RSG_NONULL) == 0) {
                    return {RTNONE, {}};
                }
                break;
            case PointInputKind::cancel:
            case PointInputKind::invalid:
                break;
        }
        return {std::nullopt, std::string(invalidPointMessage(request.keywords))};
    });
}

int CommandInput::getReal(std::string_view prompt, double& result) {
    const Request request = takeRequest();
    const std::string invalid = request.keywords.empty()
                                    ? "\nRequires numeric value."
                                    : "\nRequires numeric value or option keyword.";
    // The empty InputRequest means that the source is not told of the keywords here, though they
    // are still matched below.
    return ask(prompt, {}, [&](std::string_view text, const InputLine& /*line*/) -> Answer {
        if (text.empty()) {
            if ((request.controlBits & RSG_NONULL) == 0) {
                return {RTNONE, {}};
            }
            return {std::nullopt, invalid};
        }
        // Numbers are tried before keywords, so a keyword that reads as a number cannot be chosen.
        if (const std::optional<double> value = parseReal(text)) {
            if (*value == 0.0 && (request.controlBits & RSG_NOZERO) != 0) {
                return {std::nullopt, "\nValue must be nonzero."};
            }
            // This tests for values below zero only: with RSG_NONEG alone 0 is accepted, and
            // RSG_NOZERO is what excludes it.
            if (*value < 0.0 && (request.controlBits & RSG_NONEG) != 0) {
                return {std::nullopt, "\nValue must be positive."};
            }
            result = *value;
            return {RTNORM, {}};
        }
        if (std::optional<std::string> keyword = request.keywords.match(text)) {
            lastKeyword_ = std::move(*keyword);
            return {RTKWORD, {}};
        }
        return {std::nullopt, invalid};
    });
}

int CommandInput::getString(bool allowBlanks, std::string_view prompt, std::size_t maxLength,
                            std::string& result) {
    // Keywords are not matched here: what is typed is the text. A face that lists choices (the
    // workbench's page) offers those declared, so that a long list can be searched and clicked.
    const Request request = takeRequest();
    const InputRequest asking{RequestKind::text, std::nullopt, request.keywords.keywords()};
    return ask(prompt, asking, [&](std::string_view text, const InputLine& /*line*/) -> Answer {
        // Without blanks the text ends at the first space or tab: "A B" gives "A". The length is
        // checked after this cut, so what follows the blank does not count.
        if (!allowBlanks) {
            text = text.substr(0, text.find_first_of(" \t"));
        }
        if (text.size() > maxLength) {
            return {std::nullopt,
                    "\nThe text is longer than " + std::to_string(maxLength) + " characters."};
        }
        // An empty answer is a valid, empty string here; RSG_NONULL is not consulted.
        result = text;
        return {RTNORM, {}};
    });
}

int CommandInput::getSelectionPoint(const AcGePoint3d* firstCorner, std::string_view prompt,
                                    double pickBoxHalfSize, AcGePoint3d& point,
                                    double& boxHalfSize) {
    // The pending request is taken only to discard it; otherwise its bits and keywords would reach
    // the next request.
    takeRequest();
    const InputRequest asking{RequestKind::entity,
                              firstCorner == nullptr ? std::nullopt : std::optional(*firstCorner),
                              {}};
    return ask(prompt, asking, [&](std::string_view text, const InputLine& line) -> Answer {
        const PointInput input = parsePointInput(text, lastPoint_, KeywordList());
        switch (input.kind) {
            case PointInputKind::point:
                lastPoint_ = input.point;
                point = input.point;
                // The box that came with the line goes before the caller's, and a negative size
                // becomes 0. Unlike getPoint and entSel, this request does not add its point to
                // pointsOfCommand_.
                boxHalfSize = std::max(line.pickBoxHalfSize.value_or(pickBoxHalfSize), 0.0);
                return {RTNORM, {}};
            case PointInputKind::empty:
                return {RTNONE, {}};
            case PointInputKind::keyword:
            case PointInputKind::cancel:
            case PointInputKind::invalid:
                break;
        }
        return {std::nullopt, "\nInvalid point."};
    });
}

int CommandInput::entSel(std::string_view prompt, const DrawingDatabase& drawing,
                         double pickBoxHalfSize, AcDbObjectId& entity, AcGePoint3d& pickedPoint) {
    const Request request = takeRequest();
    const double halfSize = std::max(pickBoxHalfSize, 0.0);
    const InputRequest asking{RequestKind::entity, std::nullopt, request.keywords.keywords()};
    return ask(prompt, asking, [&](std::string_view text, const InputLine& line) -> Answer {
        const PointInput input = parsePointInput(text, lastPoint_, request.keywords);
        switch (input.kind) {
            case PointInputKind::point: {
                // Set before the search, so even a pick that finds nothing moves the last point,
                // and a relative answer to the repeated prompt counts from there.
                lastPoint_ = input.point;
                // A click selects within the screen's pick box, a typed point within the host's.
                const double box =
                    line.pickBoxHalfSize ? std::max(*line.pickBoxHalfSize, 0.0) : halfSize;
                const AcDbObjectId hit = pickEntity(drawing, input.point.convert2d(), box);
                // A miss asks again instead of ending the request; entity and pickedPoint keep
                // their old values, and the point is not recorded for the command.
                if (hit.isNull()) {
                    return {std::nullopt, "\nNothing found."};
                }
                entity = hit;
                pickedPoint = input.point;
                pointsOfCommand_.push_back(input.point);
                return {RTNORM, {}};
            }
            case PointInputKind::keyword:
                lastKeyword_ = input.keyword;
                return {RTKWORD, {}};
            case PointInputKind::empty:
                // An empty answer always ends the request with RTERROR, whatever the control bits
                // say; a miss never does, so the caller can tell the two apart.
                return {RTERROR, {}};
            case PointInputKind::cancel:
            case PointInputKind::invalid:
                break;
        }
        return {std::nullopt, std::string(invalidPointMessage(request.keywords))};
    });
}

}  // namespace fennimar
