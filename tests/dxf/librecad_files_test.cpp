// Every drawing that LibreCAD's package ships (library parts and hatch patterns, written by
// several programs over the years) opened and saved as a user would: each is kept, upgraded
// from an older release, or recovered with its repairs said; none is refused and a second save
// gives the same bytes. ezdxf then reads the same entities, in model space and in every block,
// from the original and the saved file of each (in two processes, as the files are read in two
// threads or more, to stay within a minute on two cores).

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "dxf/dxf_reader.h"
#include "dxf/dxf_writer.h"
#include "tests/shell_command.h"

namespace fennimar {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kCheckers = 2;

std::vector<fs::path> libreCadDrawings() {
    std::string listing;
    if (testing::run("dpkg -L librecad-data 2>/dev/null", listing) != 0) {
        return {};
    }
    std::vector<fs::path> files;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        fs::path path(line);
        std::string extension = path.extension().string();
        std::ranges::transform(extension, extension.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (extension == ".dxf" && fs::is_regular_file(path)) {
            files.push_back(path);
        }
    }
    std::ranges::sort(files);
    return files;
}

std::string contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

enum class Outcome { kept, upgraded, recovered, refused };

struct Opened {
    Outcome outcome = Outcome::refused;
    std::string saved;
    std::string problem;  // why it was refused, or what went wrong after
};

Opened openAndSave(const std::string& text) {
    Opened opened;
    Result<ReadDrawing> read = readDrawingText(text);
    if (read) {
        opened.outcome = read.value().olderRelease != 0 ? Outcome::upgraded : Outcome::kept;
    } else {
        read = recoverDrawingText(text);
        if (!read) {
            opened.problem = read.error();
            return opened;
        }
        opened.outcome = Outcome::recovered;
        if (read.value().repairs.empty()) {
            opened.problem = "recovered without a repair said";
        }
    }
    Result<std::string> saved = writeDxf(*read.value().drawing);
    if (!saved) {
        opened.problem = "not saved: " + saved.error();
        return opened;
    }
    opened.saved = std::move(saved).value();
    Result<std::unique_ptr<DrawingDatabase>> again = readDxf(opened.saved);
    if (!again) {
        opened.problem = "the saved file is refused: " + again.error();
        return opened;
    }
    Result<std::string> second = writeDxf(*again.value());
    if (!second || second.value() != opened.saved) {
        opened.problem = "a second save gives other bytes";
    }
    return opened;
}

TEST(LibreCadDrawings, EachIsKeptUpgradedOrRecoveredAndEzdxfReadsTheSameEntities) {
    const std::vector<fs::path> files = libreCadDrawings();
    if (files.empty()) {
        GTEST_SKIP() << "LibreCAD's drawings are not installed (package librecad-data)";
    }
    const fs::path saved =
        fs::temp_directory_path() / ("fennimar-librecad-" + std::to_string(::getpid()));
    fs::create_directories(saved);

    std::vector<Opened> results(files.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t k = next++; k < files.size(); k = next++) {
            results[k] = openAndSave(contents(files[k]));
        }
    };
    std::vector<std::jthread> workers;
    const unsigned threads = std::max(2U, std::thread::hardware_concurrency());
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back(work);
    }
    workers.clear();

    std::array<std::size_t, 4> counts{};
    std::array<std::ofstream, kCheckers> pairs;
    for (std::size_t c = 0; c < kCheckers; ++c) {
        pairs[c].open(saved / ("pairs" + std::to_string(c) + ".txt"));
    }
    for (std::size_t k = 0; k < files.size(); ++k) {
        const Opened& opened = results[k];
        ++counts[static_cast<std::size_t>(opened.outcome)];
        EXPECT_TRUE(opened.problem.empty()) << files[k] << ": " << opened.problem;
        if (opened.problem.empty()) {
            const fs::path copy = saved / (std::to_string(k) + ".dxf");
            std::ofstream(copy, std::ios::binary) << opened.saved;
            pairs[k % kCheckers] << files[k].string() << '\t' << copy.string() << '\n';
        }
    }
    for (std::ofstream& list : pairs) {
        list.close();
    }
    std::cout << "LibreCAD's " << files.size() << " drawings: " << counts[0] << " kept, "
              << counts[1] << " upgraded from an older release, " << counts[2] << " recovered, "
              << counts[3] << " refused\n";
    EXPECT_EQ(counts[3], 0U);

    const fs::path script =
        fs::path(std::getenv("FENNIMAR_SOURCE_DIR")) / "tests/dxf/ezdxf_same_entities.py";
    std::array<std::string, kCheckers> outputs;
    std::array<int, kCheckers> statuses{};
    {
        std::vector<std::jthread> checkers;
        for (std::size_t c = 0; c < kCheckers; ++c) {
            checkers.emplace_back([&, c] {
                const fs::path list = saved / ("pairs" + std::to_string(c) + ".txt");
                statuses[c] = testing::run("/usr/bin/python3 " + testing::quoted(script) + " " +
                                               testing::quoted(list) + " 2>&1",
                                           outputs[c]);
            });
        }
    }
    for (std::size_t c = 0; c < kCheckers; ++c) {
        EXPECT_EQ(statuses[c], 0) << outputs[c];
    }
    fs::remove_all(saved);
}

}  // namespace
}  // namespace fennimar
