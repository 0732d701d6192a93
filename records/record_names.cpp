/*
 * Joins a fixed prefix and an unpadded decimal number, so row 3 ends in "3", not "03".
 */
#include "records/record_names.h"

namespace fennimar {

std::string spanResultEntryName(int rowNumber) {
    return std::string(kSpanResultEntryPrefix) + std::to_string(rowNumber);
}

std::string spanLinkEntryName(int spanPosition) {
    return std::string(kSpanLinkEntryPrefix) + std::to_string(spanPosition);
}

}  // namespace fennimar
