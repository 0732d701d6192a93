#pragma once
// Values read from the tags our host keeps of content it does not model (a foreign entity's
// tags, the begin of a block), as a drawing file writes them.

#include <optional>
#include <string>
#include <string_view>

#include "drawing/foreign_content.h"

namespace fennimar {

// A number written as a drawing file writes it (spaces around it and a leading "+" allowed);
// nothing for any other text.
[[nodiscard]] std::optional<double> realOf(std::string_view text);
[[nodiscard]] std::string upperCase(std::string_view text);

// The value of the first tag of a group code, among the tags before the extended data (group
// 1001 and after); nothing when there is none or it is not a number.
[[nodiscard]] std::optional<double> realTag(const RawTags& tags, int code);
[[nodiscard]] double realTagOr(const RawTags& tags, int code, double otherwise);
[[nodiscard]] std::optional<std::string_view> textTag(const RawTags& tags, int code);
// An integer group (flags, counts): the number rounded towards zero; nothing beyond the range of
// an int.
[[nodiscard]] std::optional<int> integerTag(const RawTags& tags, int code);

}  // namespace fennimar
