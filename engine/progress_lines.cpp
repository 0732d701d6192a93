#include "engine/progress_lines.h"

#include <array>
#include <cstdio>

#include "host/acutprintf.h"

namespace fennimar::progress {
namespace {

// "%f" of the largest double takes 317 characters; every line fits with room to spare.
using LineBuffer = std::array<char, 512>;

void printLine(const LineBuffer& line) {
    acutPrintf("%s", line.data());
}

}  // namespace

void printLowPointPass(int pass, double heightError) {
    LineBuffer line{};
    std::snprintf(line.data(), line.size(),
                  "\nAttach point trial height difference at iteration %i: %f", pass, heightError);
    printLine(line);
}

void printTensionPass(int pass) {
    LineBuffer line{};
    std::snprintf(line.data(), line.size(), "\niteration %i", pass);
    printLine(line);
}

void printCableLengthDifference(int pass, double lengthDifference) {
    LineBuffer line{};
    std::snprintf(line.data(), line.size(), "\nCable length difference at iteration %i:  %f", pass,
                  lengthDifference);
    printLine(line);
}

}  // namespace fennimar::progress
