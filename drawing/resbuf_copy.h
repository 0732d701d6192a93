#pragma once
// Copies of result-buffer chains, as xrecords store and hand them out.

#include "host/adsdef.h"

namespace fennimar {

// A node-by-node copy of a chain: the same group codes and values, texts copied (a null text
// becomes an empty one). The null chain when the chain is empty or holds a group code of
// unknown kind (ok then says which).
[[nodiscard]] ResbufChain copyChain(const resbuf* chain, bool& ok);

}  // namespace fennimar
