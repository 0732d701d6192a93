#pragma once
// The key/value chains of the records. A chain is a flat list of pairs: a group-5 node holding
// the key, then the node holding its value. A drawing is outside input, so a value is taken only
// from a node that holds the kind of value asked for; anything else reads as absent.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/acge.h"
#include "host/adsdef.h"

namespace fennimar {

// Group codes of the record nodes.
inline constexpr short kKeyGroupCode = 5;
inline constexpr short kTextGroupCode = 5;
inline constexpr short kPointGroupCode = 10;
inline constexpr short kRealGroupCode = 140;
inline constexpr short kIntegerGroupCode = 170;

// The node that follows the first group-5 node whose text equals the key (exact, case-sensitive),
// walking the whole chain; nullptr when no node matches or the match is the last node.
[[nodiscard]] const resbuf* findKeyValue(const resbuf* chain, std::string_view key);

// The value of a node of the matching kind; nothing for nullptr or a node of another kind.
[[nodiscard]] std::optional<std::int32_t> int16Value(const resbuf* node);
[[nodiscard]] std::optional<double> realValue(const resbuf* node);
// x and y of a stored point; z is ignored.
[[nodiscard]] std::optional<AcGePoint2d> pointValue(const resbuf* node);
[[nodiscard]] std::optional<std::string> textValue(const resbuf* node);

// Joins chains end to end, in the order they are appended.
class ChainBuilder {
  public:
    // Takes the piece over and puts it at the end; a null piece (a chain acutBuildList could not
    // build) makes the whole chain fail.
    void append(resbuf* piece);
    // The chain built; null when a piece failed.
    [[nodiscard]] ResbufChain take();

  private:
    ResbufChain head_;
    resbuf* tail_ = nullptr;
    bool failed_ = false;
};

}  // namespace fennimar
