// Writes the script of one Sag run on the benchmarks' pole line of N spans, for timing the
// fennimar program itself: write_line_script N > line.scr; fennimar --script line.scr -o out.dxf

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/pole_line.h"

int main(int argc, char** argv) {
    const int spans = argc == 2 ? std::atoi(argv[1]) : 0;
    if (spans < 1) {
        std::fprintf(stderr, "usage: write_line_script SPANS\n");
        return 2;
    }
    std::printf("; Sag on a pole line of %d spans, the control span first, dialog defaults.\n",
                spans);
    for (const std::string& line : fennimar::bench::sagInput(spans)) {
        std::printf("%s\n", line.c_str());
    }
    return 0;
}
