/*
 * Reads the JSON body of a page's request into a PageAction, or into a refusal with a message for
 * the page. parsePageAction parses the text, and readAction picks the action by name and reads
 * just the fields that action needs, with readDialog and readForm taking over for dialogs. The
 * small readers below them check type and range before converting, and throw Refused at the first
 * field that fails. The exception ends in parsePageAction, so a half-filled action is not
 * returned.
 */
#include "web/page_action.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace fennimar {
namespace {

using nlohmann::json;

// The longest line a page may send, as the script reader allows.
constexpr std::size_t kMaxLineLength = 4096;
// More boxes than any dialog has.
constexpr std::size_t kMaxControlIndex = 1024;

// Thrown by the readers and caught in parsePageAction, which turns it into the public
// ActionRefusal. It lets a nested reader give up without each caller passing an error along.
struct Refused {
    std::string message;
};

// The result refers into the object, so it is valid only while the parsed document lives.
const json& member(const json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end()) {
        throw Refused{std::string("\"") + name + "\" is missing."};
    }
    return *found;
}

std::string textOf(const json& object, const char* name) {
    const json& value = member(object, name);
    if (!value.is_string()) {
        throw Refused{std::string("\"") + name + "\" must be a text."};
    }
    // The limit counts bytes, not characters: 2049 two-byte characters make 4098 bytes and are
    // refused. An empty text passes, since a bare Enter is sent that way.
    auto text = value.get<std::string>();
    if (text.size() > kMaxLineLength || text.find_first_of("\r\n") != std::string::npos) {
        throw Refused{std::string("\"") + name + "\" must be one line of at most 4096 bytes."};
    }
    return text;
}

double finiteOf(const json& object, const char* name) {
    const json& value = member(object, name);
    if (!value.is_number()) {
        throw Refused{std::string("\"") + name + "\" must be a number."};
    }
    const auto number = value.get<double>();
    if (!std::isfinite(number)) {
        throw Refused{std::string("\"") + name + "\" must be finite."};
    }
    return number;
}

// Accepts 0 to 1023. A number written as 1.0 is not an integer to the JSON library and is refused.
// One too large for long long comes out negative when converted, as 18446744073709551615 gives -1,
// and so fails the test for negatives.
std::size_t indexOf(const json& value, const std::string& name) {
    if (!value.is_number_integer() || value.get<long long>() < 0 ||
        value.get<long long>() >= static_cast<long long>(kMaxControlIndex)) {
        throw Refused{"\"" + name + "\" must be a control's index."};
    }
    return static_cast<std::size_t>(value.get<long long>());
}

std::size_t indexText(const std::string& key) {
    std::size_t index = 0;
    // from_chars takes no sign or leading space for an unsigned number and stops at the first
    // character that is no digit, so the end pointer must be compared as well: "3x" yields 3 but
    // stops before the x and is refused. An empty key fails with an error code.
    const auto result = std::from_chars(key.data(), key.data() + key.size(), index);
    if (result.ec != std::errc() || result.ptr != key.data() + key.size() ||
        index >= kMaxControlIndex) {
        throw Refused{"\"texts\" must be keyed by control indexes."};
    }
    return index;
}

// Both fields are optional. A null "focus" counts as absent and leaves action.focus empty, but a
// null "texts" is refused because it is no object.
void readForm(const json& object, PageAction& action) {
    if (const auto texts = object.find("texts"); texts != object.end()) {
        if (!texts->is_object()) {
            throw Refused{"\"texts\" must be an object."};
        }
        for (const auto& [key, value] : texts->items()) {
            if (!value.is_string() || value.get<std::string>().size() > kMaxLineLength) {
                throw Refused{"\"texts\" must hold texts of at most 4096 bytes."};
            }
            // Pairs arrive in the order of the keys as text, not as numbers, because the library
            // keeps its objects sorted by key: "10" comes before "2". The index is checked against
            // the general bound only; the open dialog's control count is not known here.
            action.texts.emplace_back(indexText(key), value.get<std::string>());
        }
    }
    if (const auto focus = object.find("focus"); focus != object.end() && !focus->is_null()) {
        action.focus = indexOf(*focus, "focus");
    }
}

template <typename Value>
struct Named {
    std::string_view name;
    Value value;
};

constexpr std::array<Named<ActionKind>, 6> kActions{{{"line", ActionKind::line},
                                                     {"cancel", ActionKind::cancel},
                                                     {"point", ActionKind::point},
                                                     {"dialog", ActionKind::dialog},
                                                     {"dismiss", ActionKind::dismiss},
                                                     {"takeOver", ActionKind::takeOver}}};
constexpr std::array<Named<DialogOp>, 5> kDialogOps{{{"press", DialogOp::press},
                                                     {"help", DialogOp::help},
                                                     {"contextHelp", DialogOp::contextHelp},
                                                     {"cancel", DialogOp::cancel},
                                                     {"type", DialogOp::type}}};

// Exact, case-sensitive lookup in a small table; an unknown name gives nothing, and the caller
// words the refusal.
template <typename Value, std::size_t size>
std::optional<Value> named(const std::array<Named<Value>, size>& table, std::string_view name) {
    const auto found = std::find_if(table.begin(), table.end(), [name](const Named<Value>& entry) {
        return entry.name == name;
    });
    return found == table.end() ? std::nullopt : std::optional(found->value);
}

void readDialog(const json& object, PageAction& action) {
    const std::string op = textOf(object, "op");
    const std::optional<DialogOp> found = named(kDialogOps, op);
    if (!found) {
        throw Refused{"Unknown dialog operation \"" + op + "\"."};
    }
    action.dialogOp = *found;
    // The form's state is read for each operation, before the operation's own field, so a press or
    // a cancel can bring the latest texts with it.
    readForm(object, action);
    switch (action.dialogOp) {
        case DialogOp::press: {
            const json& id = member(object, "id");
            // The range is tested on the wide value, before narrowing: 4294967297 would otherwise
            // become id 1 in a 32-bit int. Negative ids are allowed.
            if (!id.is_number_integer() || id.get<long long>() < std::numeric_limits<int>::min() ||
                id.get<long long>() > std::numeric_limits<int>::max()) {
                throw Refused{"\"id\" must be a control id."};
            }
            action.buttonId = static_cast<int>(id.get<long long>());
            break;
        }
        case DialogOp::help:
        case DialogOp::contextHelp:
            action.control = indexOf(member(object, "index"), "index");
            break;
        case DialogOp::cancel:
        case DialogOp::type:
            break;
    }
}

PageAction readAction(const json& object) {
    if (!object.is_object()) {
        throw Refused{"The request must be a JSON object."};
    }
    const json& kind = member(object, "action");
    if (!kind.is_string()) {
        throw Refused{"\"action\" must be a text."};
    }
    const auto name = kind.get<std::string>();
    const std::optional<ActionKind> found = named(kActions, name);
    if (!found) {
        throw Refused{"Unknown action \"" + name + "\"."};
    }
    // Fields that the chosen action does not use keep their defaults, so a reader of the result
    // must look at kind first.
    PageAction action;
    action.kind = *found;
    switch (action.kind) {
        case ActionKind::line:
            action.text = textOf(object, "text");
            break;
        case ActionKind::point:
            action.x = finiteOf(object, "x");
            action.y = finiteOf(object, "y");
            action.pickBoxHalfSize = finiteOf(object, "pickBox");
            if (action.pickBoxHalfSize < 0.0) {
                throw Refused{"\"pickBox\" must not be negative."};
            }
            break;
        case ActionKind::dialog:
            readDialog(object, action);
            break;
        case ActionKind::cancel:
        case ActionKind::dismiss:
        case ActionKind::takeOver:
            break;
    }
    return action;
}

}  // namespace

std::variant<PageAction, ActionRefusal> parsePageAction(std::string_view body) {
    // The false turns the parser's exceptions off: malformed text comes back as a discarded value,
    // which is tested next.
    const json object = json::parse(body, nullptr, false);
    if (object.is_discarded()) {
        return ActionRefusal{"The request is not well-formed JSON."};
    }
    try {
        return readAction(object);
    } catch (const Refused& refused) {
        return ActionRefusal{refused.message};
    }
}

}  // namespace fennimar
