#pragma once
// A running dialog as the page lays it out: the template's frame and controls in dialog units
// (the page scales them by the template font's average character size), in template order, which
// is the tab order, with each box's text, the focus and the controls Tab reaches. A box is
// "readOnly" as the framework has it now (its template's style, or the dialog's EM_SETREADONLY).
//   {"caption": "...", "font": ["MS Sans Serif", 8], "width": 259, "height": 118,
//    "controls": [{"kind": "default" | "button" | "label" | "edit" | "group", "id": 1008,
//                  "text": "OK", "x": 99, "y": 43, "w": 32, "h": 12, "align": "left",
//                  "readOnly": false, "disabled": false, "member": "cableTension",
//                  "label": "Maximum Tension"}, ...],
//    "texts": ["OK", ...], "focus": 0, "tabOrder": [0, 1, 4, ...]}

#include <nlohmann/json.hpp>

namespace fennimar {

class DialogSession;

[[nodiscard]] nlohmann::json dialogFormJson(const DialogSession& session);

}  // namespace fennimar
