/*
 * Formats printf-style text and hands it to one process-wide sink, or to standard output while
 * that sink is empty. acutPrintf first tries printPlainText, which spares a bare string the
 * formatting, and otherwise formats twice: once to measure, once to write. Both routes end in
 * hand, and neither calls it for empty text.
 */
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "host/acutprintf.h"
#include "transcript/print_sink.h"

namespace fennimar {
namespace {

PrintSink& currentSink() {
    static PrintSink sink;
    return sink;
}

}  // namespace

PrintSink setPrintSink(PrintSink sink) {
    return std::exchange(currentSink(), std::move(sink));
}

}  // namespace fennimar

namespace {

void hand(std::string_view text) {
    const fennimar::PrintSink& sink = fennimar::currentSink();
    if (sink) {
        sink(text);
    } else {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }
}

// A format of a single "%s" (a line formatted already, as the engine prints its progress lines)
// hands its text on as it stands; nothing when the text must go through the formatting.
std::optional<int> printPlainText(const char* format, va_list args) {
    if (std::strcmp(format, "%s") != 0) {
        return std::nullopt;
    }
    // Read through a copy: if this function then declines, args still stands at its first argument
    // and acutPrintf can format from it.
    va_list peek;
    va_copy(peek, args);
    const char* text = va_arg(peek, const char*);
    va_end(peek);
    if (text == nullptr) {
        return std::nullopt;
    }
    const std::string_view view(text);
    if (view.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    if (!view.empty()) {
        hand(view);
    }
    return static_cast<int>(view.size());
}

}  // namespace

int acutPrintf(const char* format, ...) {
    if (format == nullptr) {
        return 0;
    }
    va_list args;
    va_start(args, format);
    if (const std::optional<int> printed = printPlainText(format, args)) {
        va_end(args);
        return *printed;
    }
    va_list sizing;
    va_copy(sizing, args);
    const int length = std::vsnprintf(nullptr, 0, format, sizing);
    va_end(sizing);
    // Negative is a formatting error, zero an empty result: both return 0 and the sink is not
    // called.
    if (length <= 0) {
        va_end(args);
        return 0;
    }
    // One byte more than the text, for the null vsnprintf writes: "Sag" measures 3, needs 4, and
    // is cut back to 3 before it is handed on.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    text.resize(static_cast<std::size_t>(length));
    hand(text);
    return length;
}
