#include <string_view>

#include "drawing/resbuf_copy.h"
#include "host/adscodes.h"
#include "host/adsdef.h"

namespace {

bool holdsText(short code) {
    const AcDbValueKind kind = acdbGroupCodeValueKind(code);
    return kind == AcDbValueKind::text || kind == AcDbValueKind::handle || code == RTSTR;
}

char* copyOf(const char* text) {
    return acutdetail::copyText(text == nullptr ? std::string_view() : std::string_view(text));
}

}  // namespace

resbuf* acutNewRb(int code) {
    if (acdbGroupCodeValueKind(code) == AcDbValueKind::unknown) {
        return nullptr;
    }
    auto* node = new resbuf{};
    node->restype = static_cast<short>(code);
    if (holdsText(node->restype)) {
        node->resval.rstring = copyOf(nullptr);
    }
    return node;
}

int acutRelRb(resbuf* chain) {
    while (chain != nullptr) {
        resbuf* next = chain->rbnext;
        if (holdsText(chain->restype)) {
            delete[] chain->resval.rstring;
        }
        delete chain;
        chain = next;
    }
    return RTNORM;
}

namespace fennimar {

ResbufChain copyChain(const resbuf* chain, bool& ok) {
    ok = true;
    ResbufChain copy;
    resbuf* tail = nullptr;
    for (const resbuf* node = chain; node != nullptr; node = node->rbnext) {
        if (acdbGroupCodeValueKind(node->restype) == AcDbValueKind::unknown) {
            ok = false;
            return {};
        }
        // As acutNewRb makes a node, with the text copied at once rather than an empty one
        // made first and replaced. The node joins the chain first, so that the chain frees it
        // should the copy of its text fail.
        auto* added = new resbuf{};
        added->restype = node->restype;
        if (tail == nullptr) {
            copy.reset(added);
        } else {
            tail->rbnext = added;
        }
        tail = added;
        if (holdsText(node->restype)) {
            added->resval.rstring = copyOf(node->resval.rstring);
        } else {
            added->resval = node->resval;
        }
    }
    return copy;
}

}  // namespace fennimar
