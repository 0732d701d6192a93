#pragma once
// The colours of a drawing's layers, from the LAYER records a drawing file brought along (kept
// as objects or within kept sections) and from the drawing's own layer table.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace fennimar {

class DrawingDatabase;

class LayerColours {
  public:
    explicit LayerColours(const DrawingDatabase& drawing);

    // The colour index of a layer (names compare without regard to case); nothing for a layer
    // the drawing names no colour for. A layer that is off keeps its colour.
    [[nodiscard]] std::optional<int> of(std::string_view layer) const;

  private:
    std::map<std::string, int, std::less<>> colours_;  // by upper-case name
};

}  // namespace fennimar
