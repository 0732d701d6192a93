#pragma once
// SIGINT, SIGTERM and SIGHUP (the terminal closed, the connection dropped) while a terminal or a
// script works on the drawing: the signal does not end the process at once but ends the input,
// so that the run stops between two reads and keeps its unsaved changes in a recovery file.
//
// The handlers are installed without SA_RESTART: a read that waits for the user is interrupted
// and the input answers that it has ended. A signal that comes while a command computes is
// taken at the next read.

#include <csignal>
#include <memory>
#include <optional>
#include <string>

#include "editor/line_source.h"

namespace fennimar {

class StopSignals {
  public:
    // Installs the handlers, replacing the default ones (curses, started later, then keeps its
    // hands off SIGINT and SIGTERM).
    StopSignals();
    // Puts the earlier handlers back.
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    StopSignals(StopSignals&&) = delete;
    StopSignals& operator=(StopSignals&&) = delete;

    // The first signal received since construction, if any. A member, though it reads what the
    // handlers left: it answers only while they are installed.
    [[nodiscard]] std::optional<int> received() const;

  private:
    struct sigaction previousInterrupt_ {};
    struct sigaction previousTerminate_ {};
    struct sigaction previousHangUp_ {};
};

// "SIGINT", "SIGTERM", "SIGHUP", or the number.
[[nodiscard]] std::string signalName(int signal);

// A source whose input ends once a stop signal came: before a line is read, and after a read
// that the signal interrupted, whatever that read answered.
class StoppableInput final : public LineSource {
  public:
    StoppableInput(LineSource& input, const StopSignals& signals)
        : input_(input), signals_(signals) {}

    std::optional<InputLine> readLine(std::string_view prompt) override;
    [[nodiscard]] std::string failure() const override;

  private:
    LineSource& input_;
    const StopSignals& signals_;
};

}  // namespace fennimar
