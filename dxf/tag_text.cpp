/*
 * Writes each tag as two lines, code and value, and uses that fixed pairing to trace a line of the
 * new text back to its source. A value must therefore hold no line break.
 */
#include "dxf/tag_text.h"

#include <string>

namespace fennimar::dxf {

void TagText::add(int code, std::string_view value, std::size_t origin) {
    const std::string number = std::to_string(code);
    if (number.size() < 3) {
        text_.append(3 - number.size(), ' ');
    }
    text_ += number;
    text_ += '\n';
    text_ += value;
    text_ += '\n';
    origins_.push_back(origin);
}

std::size_t TagText::originOf(std::size_t line, std::size_t end) const {
    if (line == 0) {
        return 0;
    }
    const std::size_t tag = (line - 1) / 2;
    return tag < origins_.size() ? origins_[tag] : end;
}

DxfError TagText::originOf(const DxfError& error, std::size_t end) const {
    return DxfError{originOf(error.line, end), error.message};
}

}  // namespace fennimar::dxf
