// Times opening and saving one drawing file as the program does them, for the comparison with
// other DXF libraries (bench/dxf_vs_ezdxf.py):
//     dxf_file_timing FILE [REPEATS]
// opens FILE, saves it to a scratch file beside itself (written beside the target, synced and
// renamed, as every save is), and does both REPEATS times (default 5). It prints the best time
// of each, and of the reader and the writer alone (the text in memory), one "name seconds" pair
// a line, then the number of cables (polylines in model space).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>

#include <unistd.h>

#include "dxf/drawing_file.h"
#include "dxf/dxf_reader.h"
#include "dxf/dxf_writer.h"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "dxf_file_timing: %s\n", message.c_str());
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: dxf_file_timing FILE [REPEATS]\n");
        return 2;
    }
    const std::filesystem::path file = argv[1];
    const int repeats = argc == 3 ? std::max(1, std::atoi(argv[2])) : 5;
    const std::filesystem::path saved =
        file.parent_path() / ("dxf_file_timing-" + std::to_string(getpid()) + ".dxf");

    std::ifstream input(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(input)),
                           std::istreambuf_iterator<char>());
    if (!input.good() && !input.eof()) {
        fail("cannot read " + file.string());
    }

    constexpr double kNone = std::numeric_limits<double>::infinity();
    double open = kNone;
    double save = kNone;
    double read = kNone;
    double write = kNone;
    std::size_t cables = 0;
    for (int k = 0; k < repeats; ++k) {
        Clock::time_point start = Clock::now();
        auto opened = fennimar::openDrawing(file);
        open = std::min(open, since(start));
        if (!opened) {
            fail(opened.error());
        }
        start = Clock::now();
        const fennimar::Result<void> result = fennimar::saveDrawing(*opened.value(), saved);
        save = std::min(save, since(start));
        if (!result) {
            fail(result.error());
        }
        cables = 0;
        (void)opened.value()->forEachEntity(
            opened.value()->modelSpaceId(), [&cables](const AcDbEntity& entity) {
                cables += dynamic_cast<const AcDbPolyline*>(&entity) != nullptr ? 1 : 0;
            });

        start = Clock::now();
        const auto inMemory = fennimar::readDxf(text);
        read = std::min(read, since(start));
        if (!inMemory) {
            fail(inMemory.error());
        }
        start = Clock::now();
        std::size_t bytes = 0;
        const fennimar::Result<void> written =
            fennimar::writeDxf(*inMemory.value(), [&bytes](std::string_view piece) {
                bytes += piece.size();
                return true;
            });
        write = std::min(write, since(start));
        if (!written || bytes == 0) {
            fail("the drawing could not be written: " + written.error());
        }
    }
    std::error_code ignored;
    std::filesystem::remove(saved, ignored);
    std::printf("open %.6f\nsave %.6f\nread %.6f\nwrite %.6f\ncables %zu\n", open, save, read,
                write, cables);
    return 0;
}
