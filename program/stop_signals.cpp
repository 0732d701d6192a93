/*
 * Turns three stop signals into an end of input. The handler stores the signal's number in one
 * static variable, received() reads it, and StoppableInput asks for it before and after each read.
 * The variable is shared by the whole process, so a second StopSignals would clear what the first
 * had received.
 */
#include "program/stop_signals.h"

namespace fennimar {
namespace {

// A signal handler can only leave word in a variable of static storage; this is its one home.
volatile std::sig_atomic_t receivedSignal = 0;

extern "C" void rememberSignal(int signal) {
    if (receivedSignal == 0) {
        receivedSignal = signal;
    }
}

void catchSignal(int signal, struct sigaction& previous) {
    struct sigaction action {};
    action.sa_handler = rememberSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a waiting read is interrupted
    sigaction(signal, &action, &previous);
}

}  // namespace

StopSignals::StopSignals() {
    // Cleared before the handlers go in: afterwards, it could wipe out a signal that had just
    // arrived.
    receivedSignal = 0;
    catchSignal(SIGINT, previousInterrupt_);
    catchSignal(SIGTERM, previousTerminate_);
    catchSignal(SIGHUP, previousHangUp_);
}

StopSignals::~StopSignals() {
    sigaction(SIGHUP, &previousHangUp_, nullptr);
    sigaction(SIGTERM, &previousTerminate_, nullptr);
    sigaction(SIGINT, &previousInterrupt_, nullptr);
}

// NOLINTNEXTLINE(readability-convert-member-functions-to-static)
std::optional<int> StopSignals::received() const {
    // Read once into a local, so that the test and the returned value agree even if a signal
    // arrives between them.
    const int signal = receivedSignal;
    return signal == 0 ? std::nullopt : std::optional<int>(signal);
}

std::string signalName(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "signal " + std::to_string(signal);
    }
}

std::optional<InputLine> StoppableInput::readLine(std::string_view prompt) {
    if (signals_.received()) {
        return std::nullopt;
    }
    std::optional<InputLine> line = input_.readLine(prompt);
    // Asked again because the signal may come during the wait; even a complete line is then
    // dropped, so that its command does not start.
    if (signals_.received()) {
        return std::nullopt;
    }
    return line;
}

std::string StoppableInput::failure() const {
    if (const std::optional<int> signal = signals_.received()) {
        return "stopped by " + signalName(*signal) + ".";
    }
    return input_.failure();
}

}  // namespace fennimar
