#pragma once
// Runs the built fennimar program as a user would, in a folder of its own, and gives back what it
// printed and how it ended.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fennimar::testing {

struct ProgramRun {
    int exitCode = -1;
    std::string standardOutput;
    std::string standardError;
};

// The build tree (absolute, as the program runs in folders of its own); empty when CTest has not
// said where it is.
inline std::filesystem::path binaryDir() {
    const char* const dir = std::getenv("FENNIMAR_BINARY_DIR");
    return dir == nullptr || *dir == '\0' ? std::filesystem::path()
                                          : std::filesystem::absolute(dir);
}

inline std::filesystem::path programPath() {
    return binaryDir() / "bin" / "fennimar";
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

// Whether ezdxf, the real client the tests read drawings back with, is there.
inline bool haveEzdxf() {
    return std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0;
}

// A fresh, empty folder for one test, in the build tree.
inline std::filesystem::path freshFolder(const std::string& name) {
    std::filesystem::path folder = binaryDir() / "test-output" / "program" / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Runs the program in `folder` with the arguments; standard input from `input` (a file there,
// or /dev/null when empty).
inline ProgramRun runProgram(const std::filesystem::path& folder,
                             const std::vector<std::string>& arguments,
                             const std::string& input = {}) {
    const std::filesystem::path out = folder / ".stdout";
    const std::filesystem::path err = folder / ".stderr";
    const std::filesystem::path in = folder / ".stdin";
    writeFile(in, input);
    const std::string program = programPath().string();

    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0) {
            _exit(127);
        }
        const int inFd = open(in.c_str(), O_RDONLY);
        const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (inFd < 0 || outFd < 0 || errFd < 0 || dup2(inFd, 0) < 0 || dup2(outFd, 1) < 0 ||
            dup2(errFd, 2) < 0) {
            _exit(127);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));  // NOLINT: exec wants char*
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));  // NOLINT
        }
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    ProgramRun run;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
    }
    run.standardOutput = readFile(out);
    run.standardError = readFile(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    std::filesystem::remove(in);
    return run;
}

}  // namespace fennimar::testing
