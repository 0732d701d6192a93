#include <cstdarg>
#include <cstdio>
#include <string>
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

PrintSink setPrintSink(PrintSink sink) { return std::exchange(currentSink(), std::move(sink)); }

}  // namespace fennimar

int acutPrintf(const char* format, ...) {
    if (format == nullptr) {
        return 0;
    }
    va_list args;
    va_start(args, format);
    va_list sizing;
    va_copy(sizing, args);
    const int length = std::vsnprintf(nullptr, 0, format, sizing);
    va_end(sizing);
    if (length <= 0) {
        va_end(args);
        return 0;
    }
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    text.resize(static_cast<std::size_t>(length));

    const fennimar::PrintSink& sink = fennimar::currentSink();
    if (sink) {
        sink(text);
    } else {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }
    return length;
}
