#pragma once
// Result buffers: the host's typed chains of values, as xrecords and acutBuildList use them.
// A node's restype is a drawing group code; the group code decides which member of resval holds
// the value (see acdbGroupCodeValueKind).

#include <cstdint>
#include <memory>
#include <string_view>

#include "host/acdb_ids.h"

union ads_u_val {
    ads_real rreal;
    ads_real rpoint[3];
    short rint;
    char* rstring;
    std::int32_t rlong;
    std::int64_t mnInt64;
    ads_name rlname;
};

struct resbuf {
    resbuf* rbnext;
    short restype;
    ads_u_val resval;
};

// What a group code's value is. Group codes follow the drawing-file convention.
enum class AcDbValueKind { text, point, real, int16, int32, int64, boolean, handle, unknown };

constexpr AcDbValueKind acdbGroupCodeValueKind(int code) {
    if ((code >= 0 && code <= 9) || code == 100 || code == 102 || code == 105 ||
        (code >= 300 && code <= 319) || (code >= 410 && code <= 419) ||
        (code >= 430 && code <= 439) || (code >= 470 && code <= 479) || code == 999 ||
        (code >= 1000 && code <= 1009)) {
        return AcDbValueKind::text;
    }
    if ((code >= 320 && code <= 369) || (code >= 390 && code <= 399) ||
        (code >= 480 && code <= 481)) {
        return AcDbValueKind::handle;
    }
    if ((code >= 10 && code <= 18) || code == 110 || code == 111 || code == 112 ||
        (code >= 1010 && code <= 1013)) {
        return AcDbValueKind::point;
    }
    if ((code >= 19 && code <= 59) || (code >= 113 && code <= 149) ||
        (code >= 210 && code <= 239) || (code >= 460 && code <= 469) ||
        (code >= 1014 && code <= 1059)) {
        return AcDbValueKind::real;
    }
    if ((code >= 60 && code <= 79) || (code >= 170 && code <= 179) ||
        (code >= 270 && code <= 289) || (code >= 370 && code <= 389) ||
        (code >= 400 && code <= 409) || code == 1060 || code == 1070) {
        return AcDbValueKind::int16;
    }
    if ((code >= 90 && code <= 99) || (code >= 420 && code <= 429) ||
        (code >= 440 && code <= 459) || code == 1071) {
        return AcDbValueKind::int32;
    }
    if (code >= 160 && code <= 169) {
        return AcDbValueKind::int64;
    }
    if (code >= 290 && code <= 299) {
        return AcDbValueKind::boolean;
    }
    return AcDbValueKind::unknown;
}

// What acdbVisitValue hands over for a group code of unknown kind: no member holds its value.
struct AcDbNoValue {};

// Calls visit with the member of a node's value that holds the value of its group code's kind
// (rstring for texts and handles, rpoint, rreal, rint for 16-bit integers and booleans, rlong,
// mnInt64), or with AcDbNoValue{}, and gives what visit gives. Every reader and writer of node
// values goes through here, so that each kind meets its member in this one place.
template <class Node, class Visit>
constexpr decltype(auto) acdbVisitValue(Node& node, Visit&& visit) {
    auto& value = node.resval;
    switch (acdbGroupCodeValueKind(node.restype)) {
        case AcDbValueKind::text:
        case AcDbValueKind::handle:
            return visit(value.rstring);
        case AcDbValueKind::point:
            return visit(value.rpoint);
        case AcDbValueKind::real:
            return visit(value.rreal);
        case AcDbValueKind::int16:
        case AcDbValueKind::boolean:
            return visit(value.rint);
        case AcDbValueKind::int32:
            return visit(value.rlong);
        case AcDbValueKind::int64:
            return visit(value.mnInt64);
        case AcDbValueKind::unknown:
            break;
    }
    return visit(AcDbNoValue{});
}

namespace acutdetail {

// A node's text as acutRelRb frees it: a copy ended by NUL, in memory of new[].
inline char* copyText(std::string_view text) {
    auto* copy = new char[text.size() + 1];
    text.copy(copy, text.size());
    copy[text.size()] = '\0';
    return copy;
}

}  // namespace acutdetail

// A new node of the given group code with a zero value (text nodes hold an empty text).
// Returns nullptr for a code of unknown kind.
resbuf* acutNewRb(int code);
// Frees a whole chain, texts included. Accepts nullptr.
int acutRelRb(resbuf* chain);

// Frees a chain when it goes out of scope.
struct ResbufChainDeleter {
    void operator()(resbuf* chain) const { acutRelRb(chain); }
};
using ResbufChain = std::unique_ptr<resbuf, ResbufChainDeleter>;

#include "host/acutbuildlist.h"
