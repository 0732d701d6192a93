/*
 * Reads and builds the linked node lists behind the records. Reading takes two steps: findKeyValue
 * gives the node after a key, and a typed getter checks that node's kind before it touches the
 * value, so a null from the first step comes out as nothing. Building goes through ChainBuilder,
 * which owns the joined pieces until take hands them over.
 */
#include "records/record_chain.h"

#include <utility>

namespace fennimar {

namespace {

bool holds(const resbuf* node, AcDbValueKind kind) {
    return node != nullptr && acdbGroupCodeValueKind(node->restype) == kind;
}

}  // namespace

const resbuf* findKeyValue(const resbuf* chain, std::string_view key) {
    for (const resbuf* node = chain; node != nullptr; node = node->rbnext) {
        if (node->restype == kKeyGroupCode && node->resval.rstring != nullptr &&
            std::string_view(node->resval.rstring) == key) {
            return node->rbnext;
        }
    }
    return nullptr;
}

std::optional<std::int32_t> int16Value(const resbuf* node) {
    if (!holds(node, AcDbValueKind::int16)) {
        return std::nullopt;
    }
    return std::int32_t{node->resval.rint};
}

std::optional<double> realValue(const resbuf* node) {
    if (!holds(node, AcDbValueKind::real)) {
        return std::nullopt;
    }
    return node->resval.rreal;
}

std::optional<AcGePoint2d> pointValue(const resbuf* node) {
    if (!holds(node, AcDbValueKind::point)) {
        return std::nullopt;
    }
    return AcGePoint2d(node->resval.rpoint[0], node->resval.rpoint[1]);
}

std::optional<std::string> textValue(const resbuf* node) {
    if (!holds(node, AcDbValueKind::text) || node->resval.rstring == nullptr) {
        return std::nullopt;
    }
    return std::string(node->resval.rstring);
}

void ChainBuilder::append(resbuf* piece) {
    if (piece == nullptr) {
        // The mark stays set, so later pieces are still joined and owned here, and take then drops
        // them all together.
        failed_ = true;
        return;
    }
    if (tail_ == nullptr) {
        head_.reset(piece);
    } else {
        tail_->rbnext = piece;
    }
    // A piece can itself be several nodes, such as a key and its value, so the tail moves on to
    // the last one. Stopping at the key would make the next append overwrite the link to the
    // value.
    for (tail_ = piece; tail_->rbnext != nullptr; tail_ = tail_->rbnext) {
    }
}

ResbufChain ChainBuilder::take() {
    tail_ = nullptr;
    if (failed_) {
        head_.reset();
    }
    return std::move(head_);
}

}  // namespace fennimar
