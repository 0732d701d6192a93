#pragma once
// The program on a terminal of its own: tmux runs it on a private server in a window of 120 × 40,
// keys are typed with send-keys and the screen is read with capture-pane.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fennimar::testing {

inline std::string quoted(const std::string& text) {
    std::string result = "'";
    for (const char c : text) {
        if (c == '\'') {
            result += "'\\''";
        } else {
            result += c;
        }
    }
    return result + "'";
}

inline std::string commandOutput(const std::string& command) {
    std::string output;
    FILE* const pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, read);
    }
    pclose(pipe);
    return output;
}

inline bool haveTmux() {
    return std::system("tmux -V >/dev/null 2>&1") == 0;
}

class TmuxSession {
  public:
    // Starts `command` (run by the shell in `folder`) in a new session, tall enough that the
    // terminal tests' design stays in view below two listings of the commands.
    TmuxSession(const std::filesystem::path& folder, const std::string& command)
        : socket_("fennimar-test-" + std::to_string(getpid())) {
        const std::string shell = "cd " + quoted(folder.string()) + " && " + command;
        started_ = tmux("new-session -d -s main -x 120 -y 54 " + quoted(shell)) == 0;
    }
    ~TmuxSession() { static_cast<void>(tmux("kill-server")); }
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;
    TmuxSession(TmuxSession&&) = delete;
    TmuxSession& operator=(TmuxSession&&) = delete;

    [[nodiscard]] bool started() const { return started_; }
    // Closes the terminal, as when its window is closed: the program gets SIGHUP.
    void close() { static_cast<void>(tmux("kill-server")); }

    // Types text (each character as it is) or presses named keys (Enter, Tab, BTab, F1, ...).
    void type(const std::string& text) {
        static_cast<void>(tmux("send-keys -t main -l " + quoted(text)));
    }
    void press(const std::string& keys) { static_cast<void>(tmux("send-keys -t main " + keys)); }

    [[nodiscard]] std::string screen() const {
        return commandOutput("tmux -L " + socket_ + " capture-pane -p -t main 2>/dev/null");
    }

    // Waits until the screen shows the text (true), or gives up after a while (false).
    [[nodiscard]] bool waitFor(const std::string& text, std::chrono::milliseconds patience =
                                                            std::chrono::seconds(20)) const {
        const auto end = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < end) {
            if (screen().find(text) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // Waits until the screen no longer shows the text.
    [[nodiscard]] bool waitForNo(const std::string& text, std::chrono::milliseconds patience =
                                                              std::chrono::seconds(20)) const {
        const auto end = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < end) {
            if (screen().find(text) == std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Waits until the prompt row (the last row that is not empty) starts with the text.
    [[nodiscard]] bool waitForPrompt(const std::string& text, std::chrono::milliseconds patience =
                                                                  std::chrono::seconds(30)) const {
        const auto end = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < end) {
            std::string shown = screen();
            while (!shown.empty() && (shown.back() == '\n' || shown.back() == ' ')) {
                shown.pop_back();
            }
            const std::size_t start = shown.rfind('\n');
            if (shown.compare(start == std::string::npos ? 0 : start + 1, text.size(), text) == 0) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // The row of the screen that holds the text, or empty.
    [[nodiscard]] std::string rowWith(const std::string& text) const {
        const std::string shown = screen();
        const std::size_t at = shown.find(text);
        if (at == std::string::npos) {
            return {};
        }
        const std::size_t start = shown.rfind('\n', at);
        const std::size_t end = shown.find('\n', at);
        return shown.substr(start == std::string::npos ? 0 : start + 1,
                            end == std::string::npos
                                ? std::string::npos
                                : end - (start == std::string::npos ? 0 : start + 1));
    }

  private:
    [[nodiscard]] int tmux(const std::string& arguments) const {
        return std::system(("tmux -L " + socket_ + " " + arguments + " >/dev/null 2>&1").c_str());
    }

    std::string socket_;
    bool started_ = false;
};

}  // namespace fennimar::testing
