#pragma once
// The host's user input on the command line: requests for a point, a real, a text or an entity,
// keywords, Enter and cancel, each answered by one line of a LineSource and recorded in a
// Transcript. One object holds the whole input state (the last point, the pending acedInitGet,
// the last keyword); there is no state outside it.
//
// Every request runs the same loop: it shows its prompt and reads a line; the end of the input or
// a cancel ("^C", Esc) ends it with RTCAN; otherwise the line is shown after the prompt and the
// request reads it, either answering or saying why not and asking again.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/input_request.h"
#include "editor/keyword_list.h"
#include "editor/line_source.h"
#include "editor/transcript.h"
#include "host/acdb_ids.h"
#include "host/acge.h"

namespace fennimar {

class DrawingDatabase;

// Where the input ended while a request was asking: the last line read before the end.
struct InputEnd {
    std::string origin;
    int lineNumber = 0;
};

class CommandInput {
  public:
    explicit CommandInput(Transcript& transcript) : transcript_(transcript) {}

    // The source the requests read; nullptr means the input has ended.
    void setLineSource(LineSource* source) { source_ = source; }
    [[nodiscard]] LineSource* lineSource() const { return source_; }

    // Control bits (RSG_*) and keywords of the next request only.
    void initGet(int controlBits, std::string_view keywords);
    // Forgets a pending initGet (the command line does so between commands).
    void clearInitGet();

    // A point: RTNORM with the point, RTKWORD (see lastKeyword), RTNONE for Enter where allowed,
    // RTCAN for a cancel or the end of the input. Invalid input is answered with a message and the
    // same prompt again.
    int getPoint(const AcGePoint3d* basePoint, std::string_view prompt, AcGePoint3d& result);

    // A real number in the C notation ("-1.5", "2", ".5e2"): RTNORM with the value, RTKWORD for a
    // declared keyword, RTNONE for Enter where allowed, RTCAN for a cancel or the end of the
    // input. RSG_NOZERO refuses 0 and RSG_NONEG a negative value, with a message and the prompt
    // again, as they do text that is neither a number nor a keyword.
    int getReal(std::string_view prompt, double& result);

    // A text: RTNORM with what was typed, blanks at either end removed (Enter gives the empty
    // text), RTCAN for a cancel or the end of the input. Without allowBlanks a blank ends the
    // text, as it ends the input at the host's prompt: the text is the line's first word. A text
    // longer than maxLength characters is refused with a message and the prompt again. The
    // pending initGet is used up: its keywords are not matched (the host takes no keywords here)
    // but go with the request, as choices a face may offer.
    int getString(bool allowBlanks, std::string_view prompt, std::size_t maxLength,
                  std::string& result);

    // One entity of model or paper space nearest to a picked point, within the square pick box
    // of the given half-size around it: RTNORM with its id and the picked point; a point that
    // hits nothing is answered with "Nothing found." and the prompt again; Enter gives RTERROR,
    // a cancel or the end of the input RTCAN, a declared keyword RTKWORD.
    int entSel(std::string_view prompt, const DrawingDatabase& drawing, double pickBoxHalfSize,
               AcDbObjectId& entity, AcGePoint3d& pickedPoint);

    // One pick of a selection of several entities (ERASE's "Select objects:"): RTNORM with the
    // point and the half-size of the pick box it selects with (a click's own box, a typed
    // point's the given one); RTNONE for Enter; RTCAN for a cancel or the end of the input. It
    // is asked as an entity request, so that a face answers a click with its pick box; a first
    // corner, given while the opposite corner of a window is asked, is the request's base point,
    // from which a face shows the window.
    int getSelectionPoint(const AcGePoint3d* firstCorner, std::string_view prompt,
                          double pickBoxHalfSize, AcGePoint3d& point, double& boxHalfSize);

    // The keyword of the last RTKWORD result, as declared to initGet.
    [[nodiscard]] const std::string& lastKeyword() const { return lastKeyword_; }
    // The host's LASTPOINT: the last point entered or picked.
    [[nodiscard]] const AcGePoint3d& lastPoint() const { return lastPoint_; }
    void setLastPoint(const AcGePoint3d& point) { lastPoint_ = point; }
    // The points the running command has taken, in order: every point request answered with a
    // point, and every selection's picked point, since the command line last asked for a command.
    [[nodiscard]] const std::vector<AcGePoint3d>& pointsOfCommand() const {
        return pointsOfCommand_;
    }

    // One line outside any request (the command line's "Command:" prompt): the end of the input
    // here is the normal end of a run and is not marked.
    std::optional<InputLine> readLine(std::string_view prompt);
    // One line for a request of a command (a dialog, for instance): the end of the input here is
    // marked as having ended inside the request.
    std::optional<InputLine> readRequestLine(std::string_view prompt,
                                             InputRequest request = InputRequest{});
    // What the line being read now answers (a source may ask while it reads).
    [[nodiscard]] const InputRequest& request() const { return asking_; }

    // Set when the input ended while a request was asking, until cleared.
    [[nodiscard]] const std::optional<InputEnd>& endedInsideRequest() const {
        return endedInsideRequest_;
    }
    void clearEndedInsideRequest() { endedInsideRequest_.reset(); }
    // The last line read, for messages that name a place in the input.
    [[nodiscard]] const InputEnd& lastPosition() const { return lastPosition_; }

  private:
    struct Request {
        int controlBits = 0;
        KeywordList keywords;
    };
    // The pending initGet, consumed by the request that starts now.
    Request takeRequest();
    std::optional<InputLine> read(std::string_view prompt, InputRequest request);

    // How a request reads one line that is neither a cancel nor the end of the input: the
    // result that ends the request, or the message after which it asks again.
    struct Answer {
        std::optional<int> status;
        std::string message;
    };
    // The line's text without blanks at either end, and the line as read (a click's pick box).
    using LineReader = std::function<Answer(std::string_view text, const InputLine& line)>;
    // The request loop that every request runs (see the top of this file); `asking` tells the
    // source what the request asks.
    int ask(std::string_view prompt, const InputRequest& asking, const LineReader& readAnswer);

    Transcript& transcript_;
    LineSource* source_ = nullptr;
    std::optional<Request> pending_;
    InputRequest asking_;
    std::string lastKeyword_;
    AcGePoint3d lastPoint_;
    std::vector<AcGePoint3d> pointsOfCommand_;
    std::optional<InputEnd> endedInsideRequest_;
    InputEnd lastPosition_;
};

}  // namespace fennimar
