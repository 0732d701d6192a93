#pragma once
// What a page sends the workbench: one thing the user did, read from the JSON of a request.
//   {"action": "line", "text": "Sag"}          a typed line (a command, a point, a keyword; ""
//                                              is Enter)
//   {"action": "cancel"}                       Esc
//   {"action": "point", "x": 1.5, "y": 2.25,   a click in drawing units, with the screen's pick
//    "pickBox": 0.04}                          box (half its side, in drawing units)
//   {"action": "dialog", "op": OP, ...}        in the open dialog; OP is "press" (with "id"),
//                                              "help" and "contextHelp" (with "index"), "cancel",
//                                              "type" (the user typed: the texts alone);
//                                              "texts" ({"index": "text", ...}) and "focus"
//                                              (an index) bring the form's state first
//   {"action": "dismiss"}                      closes the message or help topic shown
//   {"action": "takeOver"}                     this page drives from now on
// Anything else is refused with a message before it reaches the command line.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace fennimar {

enum class ActionKind { line, cancel, point, dialog, dismiss, takeOver };
enum class DialogOp { press, help, contextHelp, cancel, type };

struct PageAction {
    ActionKind kind = ActionKind::line;
    std::string text;              // line
    double x = 0.0;                // point
    double y = 0.0;                // point
    double pickBoxHalfSize = 0.0;  // point
    DialogOp dialogOp = DialogOp::press;
    int buttonId = 0;                                        // press
    std::size_t control = 0;                                 // help, contextHelp
    std::vector<std::pair<std::size_t, std::string>> texts;  // the form's boxes, by index
    std::optional<std::size_t> focus;                        // the form's focus
};

struct ActionRefusal {
    std::string message;
};

// The action of a request body, or why it is not one.
[[nodiscard]] std::variant<PageAction, ActionRefusal> parsePageAction(std::string_view body);

}  // namespace fennimar
