/*
 * Prepares drawings for the hardening tests once per process and compares drawings before and
 * after a change. A Python script writes the foreign drawing with ezdxf; the designed drawing is
 * that one read back, run through the Sag session of designLines() and saved beside it. An empty
 * path passes down this chain when ezdxf is missing or a step fails, so callers check for it
 * before reading. Losses are found in two independent ways, by comparing two databases in memory
 * and by a script that compares two saved drawings.
 */
#include "tests/hardening/foreign_drawing.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/shell_command.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "dxf/drawing_file.h"
#include "tests/dxf/drawing_compare.h"
#include "tests/hardening/hardening_host.h"

namespace fennimar::hardening {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPython = "/usr/bin/python3";

using testing::quoted;
using testing::run;

// CTest runs each test in a process of its own, several at once: every process makes its shared
// drawings in a folder of its own, and removes it at its end.
class SharedFolder {
  public:
    SharedFolder() : path_(freshFolder("shared-" + std::to_string(::getpid()))) {}
    ~SharedFolder() {
        // With an error code a failed removal is ignored; an exception leaving a destructor would
        // end the process.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // A copy would remove the folder at its own end while the original still uses it.
    SharedFolder(const SharedFolder&) = delete;
    SharedFolder& operator=(const SharedFolder&) = delete;
    SharedFolder(SharedFolder&&) = delete;
    SharedFolder& operator=(SharedFolder&&) = delete;
    [[nodiscard]] const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

const fs::path& sharedFolder() {
    // Made at the first call and removed at the normal end of the process, so the paths of both
    // drawings hold for all tests in it.
    static const SharedFolder folder;
    return folder.path();
}

}  // namespace

const std::vector<std::string>& designLines() {
    // With the default low temperature 60 and increment 4, a high temperature of 68 gives the rows
    // 60, 64 and 68. X ends the four poles, and the two points after it repeat the second and
    // third pole as the control span.
    static const std::vector<std::string> lines = {"Sag",     "sagTableHighTemperature=68",
                                                   "OK",      "1,2",
                                                   "2.5,2.2", "4,1.9",
                                                   "5.5,2.1", "X",
                                                   "2.5,2.2", "4,1.9"};
    return lines;
}

fs::path freshFolder(const std::string& name) {
    fs::path folder = binaryDir() / "test-output" / "hardening" / name;
    // Whatever an earlier run left under this name is deleted, so two users in one process need
    // different names.
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // The search goes on behind the match, so "aa" is found twice in "aaaa", not three times. The
    // part must not be empty, since its length is the step forward.
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

std::string readBytes(const fs::path& path) {
    // Binary mode keeps line ends as they are, so that comparisons are byte for byte.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

bool ezdxfPresent() {
    // Python is started once per process and the answer kept.
    static const bool present = [] {
        std::string output;
        return run(std::string(kPython) + " -c 'import ezdxf'", output) == 0;
    }();
    return present;
}

const fs::path& foreignDrawing() {
    // The function runs once even when it fails: the failure is reported to the test that asked
    // first, and later callers get the empty path.
    static const fs::path path = []() -> fs::path {
        if (!ezdxfPresent()) {
            return {};
        }
        fs::path made = sharedFolder() / "ezdxf.dxf";
        std::string output;
        const fs::path script = sourceDir() / "tests" / "dxf" / "ezdxf_make_drawing.py";
        if (run(std::string(kPython) + " " + quoted(script) + " " + quoted(made), output) != 0) {
            ADD_FAILURE() << "ezdxf could not write the drawing: " << output;
            return {};
        }
        return made;
    }();
    return path;
}

const fs::path& designedDrawing() {
    static const fs::path path = []() -> fs::path {
        if (foreignDrawing().empty()) {
            return {};
        }
        HardeningHost designer(readDrawing(foreignDrawing()));
        designer.run(designLines());
        fs::path made = sharedFolder() / "designed.dxf";
        const Result<void> saved = saveDrawing(designer.drawing(), made);
        if (!saved) {
            ADD_FAILURE() << saved.error();
            return {};
        }
        return made;
    }();
    return path;
}

std::unique_ptr<DrawingDatabase> readDrawing(const fs::path& path) {
    auto read = openDrawing(path);
    EXPECT_TRUE(read) << read.error();
    // The check above does not stop the test, so an unreadable drawing yields an empty database
    // rather than a null pointer.
    return read ? std::move(read).value() : std::make_unique<DrawingDatabase>();
}

std::vector<std::string> losses(const DrawingDatabase& before, const DrawingDatabase& after) {
    return testing::differences(before, after, testing::AddedEntries::kept);
}

std::string ezdxfLosses(const fs::path& original, const fs::path& saved) {
    std::string output;
    const fs::path script = sourceDir() / "tests" / "dxf" / "ezdxf_compare.py";
    const int status = run(
        std::string(kPython) + " " + quoted(script) + " " + quoted(original) + " " + quoted(saved),
        output);
    // The exit status decides; what the script prints on success is dropped.
    return status == 0 ? std::string() : output;
}

std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::transform(
        fs::directory_iterator(folder), fs::directory_iterator(), std::back_inserter(names),
        [](const fs::directory_entry& entry) { return entry.path().filename().string(); });
    // Directory iteration has no fixed order, so the names are sorted to make lists comparable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace fennimar::hardening
