#pragma once
// Where acutPrintf sends its text. The host installs its transcript here; tests install a
// capture. By default the text goes to standard output.

#include <functional>
#include <string>
#include <string_view>

namespace fennimar {

using PrintSink = std::function<void(std::string_view text)>;

// Replaces the sink and returns the one it replaces. An empty sink restores standard output.
PrintSink setPrintSink(PrintSink sink);

// Installs a sink for the life of the scope.
class ScopedPrintSink {
public:
    explicit ScopedPrintSink(PrintSink sink) : previous_(setPrintSink(std::move(sink))) {}
    ~ScopedPrintSink() { setPrintSink(std::move(previous_)); }
    ScopedPrintSink(const ScopedPrintSink&) = delete;
    ScopedPrintSink& operator=(const ScopedPrintSink&) = delete;
    ScopedPrintSink(ScopedPrintSink&&) = delete;
    ScopedPrintSink& operator=(ScopedPrintSink&&) = delete;

private:
    PrintSink previous_;
};

// Collects everything printed while it lives.
class PrintCapture {
public:
    PrintCapture() : scope_([this](std::string_view text) { text_.append(text); }) {}
    [[nodiscard]] const std::string& text() const { return text_; }
    void clear() { text_.clear(); }

private:
    std::string text_;
    ScopedPrintSink scope_;
};

}  // namespace fennimar
