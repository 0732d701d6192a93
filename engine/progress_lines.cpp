#include "engine/progress_lines.h"

#include <array>
#include <charconv>
#include <cstring>
#include <string_view>

#include "host/acutprintf.h"

namespace fennimar::progress {
namespace {

// "%f" of the largest double takes 317 characters; every line fits with room to spare.
constexpr std::size_t kLineBytes = 512;

// A line built piece by piece with the text printf gives ("%i": the decimal digits; "%f":
// std::to_chars's fixed form with six decimals, which the standard defines as printf's): a
// tight, steep span prints millions of progress lines, and printf is slow at it.
class Line {
  public:
    Line& text(std::string_view piece) {
        std::memcpy(end_, piece.data(), piece.size());
        end_ += piece.size();
        return *this;
    }
    Line& integer(int value) {
        end_ = std::to_chars(end_, limit(), value).ptr;
        return *this;
    }
    Line& fixed(double value) {
        constexpr int kDecimals = 6;
        end_ = std::to_chars(end_, limit(), value, std::chars_format::fixed, kDecimals).ptr;
        return *this;
    }
    void print() {
        *end_ = '\0';
        acutPrintf("%s", buffer_.data());
    }

  private:
    char* limit() { return buffer_.data() + buffer_.size() - 1; }

    std::array<char, kLineBytes> buffer_{};
    char* end_ = buffer_.data();
};

}  // namespace

void printLowPointPass(int pass, double heightError) {
    Line()
        .text("\nAttach point trial height difference at iteration ")
        .integer(pass)
        .text(": ")
        .fixed(heightError)
        .print();
}

void printTensionPass(int pass) {
    Line().text("\niteration ").integer(pass).print();
}

void printCableLengthDifference(int pass, double lengthDifference) {
    Line()
        .text("\nCable length difference at iteration ")
        .integer(pass)
        .text(":  ")
        .fixed(lengthDifference)
        .print();
}

}  // namespace fennimar::progress
