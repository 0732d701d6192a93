// The parameters dialog driven by any lines of the scripted presenter (NAME=VALUE, OK, Cancel,
// HELP, F1, RCLICK, cancels, anything else), with the framework's text exchange of integers and
// doubles. The first byte says whether OK refuses unsound values, as the Sag command has it.
//   - The dialog always ends (the input is finite) and leaves nothing open.
//   - After OK every value is one the boxes could show and read back: a whole number reads
//     back exactly, a real to the digits shown; with the refusal on, no value is unsound.
//   - Each typed value that the exchange reads is one it formats and reads back the same way.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "commands/design/parameter_rules.h"
#include "commands/parameters_dialog.h"
#include "editor/vector_line_source.h"
#include "framework/dialog_framework.h"
#include "framework/dialog_numbers.h"
#include "framework/scripted_dialog_presenter.h"
#include "fuzz/fuzz_host.h"
#include "host/winuser.h"
#include "parameters/parameter_table.h"

namespace {

using fennimar::fuzz::fail;

constexpr const char* kTarget = "dialog_exchange_fuzz";

void checkShown(std::int32_t value) {
    const std::string shown = fennimar::formatDialogInt(value);
    const std::optional<std::int32_t> back = fennimar::parseDialogInt(shown);
    if (!back || *back != value) {
        fail(kTarget, "a whole number does not read back as shown", shown);
    }
}

void checkShown(double value) {
    if (!std::isfinite(value)) {
        fail(kTarget, "a real that is not finite was taken");
    }
    const std::string shown = fennimar::formatDialogDouble(value);
    const std::optional<double> back = fennimar::parseDialogDouble(shown);
    // "%.15g" shows fifteen digits; the value read back is the nearest double to them.
    if (!back || !(*back == value || std::fabs(*back - value) <= 1e-14 * std::fabs(value))) {
        fail(kTarget, "a real does not read back as shown", shown);
    }
}

// What the exchange makes of one typed text.
void checkTyped(std::string_view text) {
    if (const std::optional<std::int32_t> value = fennimar::parseDialogInt(text)) {
        checkShown(*value);
    }
    if (const std::optional<double> value = fennimar::parseDialogDouble(text)) {
        checkShown(*value);
    }
}

std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const bool refusesUnsoundValues = data[0] % 2 == 1;
    // libFuzzer hands bytes; the dialog reads them as text.
    const std::string_view text(reinterpret_cast<const char*>(data) + 1,  // NOLINT
                                size - 1);
    std::vector<std::string> lines = linesOf(text);
    for (const std::string& line : lines) {
        const std::size_t equals = line.find('=');
        checkTyped(equals == std::string::npos ? std::string_view(line)
                                               : std::string_view(line).substr(equals + 1));
    }

    fennimar::fuzz::FuzzHost& host = fennimar::fuzz::fuzzHost();
    host.host().transcript().clear();
    auto input = std::make_unique<fennimar::VectorLineSource>(std::move(lines), "fuzz");
    host.host().dialogFramework().setPresenter(
        std::make_unique<fennimar::ScriptedDialogPresenter>(*input, host.host().transcript()));

    fennimar::ParametersDialog dialog(nullptr);
    dialog.refusesUnsoundValues = refusesUnsoundValues;
    const INT_PTR result = dialog.DoModal();
    host.host().dialogFramework().setPresenter(nullptr);

    if (result != IDOK && result != IDCANCEL) {
        fail(kTarget, "the dialog ended with neither OK nor Cancel",
             host.host().transcript().text());
    }
    if (!host.host().drawing().openObjects().empty()) {
        fail(kTarget, "the dialog left an object open");
    }
    if (result != IDOK) {
        return 0;
    }
    const fennimar::SpanParameters values = dialog.parameters;
    for (const fennimar::ParameterRow& row : fennimar::kParameterTable) {
        std::visit([&](auto member) { checkShown(values.*member); }, row.member);
    }
    if (refusesUnsoundValues && fennimar::findParameterProblem(values)) {
        fail(kTarget, "OK took an unsound value", host.host().transcript().text());
    }
    return 0;
}
