/*
 * Ranks known names by how few letter edits separate them from a typed one. nearestNames lowers
 * the case of both sides for editDistance but returns the names as they were spelled.
 */
#include "weather/nearest_names.h"

#include <algorithm>
#include <numeric>

#include "weather/csv_rows.h"

namespace fennimar::weather {

namespace {

// Levenshtein's distance, with one row of the table kept.
std::size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    // Row 0 of the table: reaching the first j letters of b from nothing takes j additions.
    std::iota(row.begin(), row.end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Keeps the upper-left value, which the inner loop overwrites before it is needed.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] =
                std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0U : 1U)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::vector<std::string> nearestNames(std::string_view typed, const std::vector<std::string>& names,
                                      std::size_t count) {
    const std::string lowerTyped = lowerCase(typed);
    struct Candidate {
        std::size_t distance;
        std::string name;
    };
    std::vector<Candidate> candidates;
    for (const std::string& name : names) {
        // Repeats are found by exact spelling, so two names that differ only in case both stay.
        const bool seen =
            std::any_of(candidates.begin(), candidates.end(),
                        [&name](const Candidate& candidate) { return candidate.name == name; });
        if (!seen) {
            candidates.push_back({editDistance(lowerTyped, lowerCase(name)), name});
        }
    }
    // The stable sort is what leaves equally near names in their given order.
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    std::vector<std::string> nearest;
    for (std::size_t k = 0; k < candidates.size() && k < count; ++k) {
        nearest.push_back(candidates[k].name);
    }
    return nearest;
}

}  // namespace fennimar::weather
