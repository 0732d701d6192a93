#pragma once
// A drawing file's text made again from tags, for the passes that rewrite a file before the
// strict reader sees it (the upgrade of an older release, the recovery of a damaged file). Each
// tag remembers the line of the file it came from, so that a refusal of the new text names the
// line of the file the user has.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "dxf/dxf_tag.h"

namespace fennimar::dxf {

class TagText {
  public:
    // A tag, from line `origin` of the file read.
    void add(int code, std::string_view value, std::size_t origin);
    void add(const DxfTag& tag) { add(tag.code, tag.value, tag.line); }

    [[nodiscard]] const std::string& text() const { return text_; }
    // The line of the file read that a line of the text came from; `end` for a line past the
    // last tag.
    [[nodiscard]] std::size_t originOf(std::size_t line, std::size_t end) const;
    // The same refusal, with its line turned into the line of the file read.
    [[nodiscard]] DxfError originOf(const DxfError& error, std::size_t end) const;

  private:
    std::string text_;
    std::vector<std::size_t> origins_;  // by tag
};

}  // namespace fennimar::dxf
