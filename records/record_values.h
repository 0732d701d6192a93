#pragma once
// A record read once: its chain, copied out of the drawing in one open-look-up-release cycle,
// and what it holds under each key. A value is found as the record readers find it: in the node
// after the first group-5 node whose text is the key (exact, case-sensitive), and only when that
// node holds the kind of value asked for. A key that is not there, a value of another kind and
// a record that is not there all give nothing, so that a stored value is never taken for a
// missing one; each record's readers put their defaults in place of nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "host/acdb_ids.h"
#include "host/acge.h"
#include "host/adsdef.h"
#include "records/read_refusals.h"

namespace fennimar {

class RecordValues {
  public:
    // The values of a record that is not there.
    RecordValues() = default;
    explicit RecordValues(ResbufChain chain) : chain_(std::move(chain)) {}

    [[nodiscard]] std::optional<std::int32_t> int16(std::string_view key) const;
    [[nodiscard]] std::optional<double> real(std::string_view key) const;
    // x and y of a stored point.
    [[nodiscard]] std::optional<AcGePoint2d> point(std::string_view key) const;
    [[nodiscard]] std::optional<std::string> text(std::string_view key) const;

  private:
    ResbufChain chain_;
};

// The named xrecord in the object's extension dictionary, read once (records/record_entry.h
// tells when it reads as not there, and which refusals are noted).
[[nodiscard]] RecordValues readRecordValues(AcDbObjectId owner, std::string_view entryName,
                                            ReadRefusals* refusals = nullptr);

}  // namespace fennimar
