// Finding a key in a chain and taking its value only from a node of the kind asked for. The
// chains are built by hand, as a damaged or hand-edited drawing could hold them.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "records/record_chain.h"

namespace fennimar {
namespace {

// A chain of nodes on the stack: texts point at literals, nothing is freed.
template <std::size_t N>
struct HandChain {
    std::array<resbuf, N> nodes{};
    // The nodes are copied first and linked afterwards, so every rbnext points into this object's
    // own array. A copy of a HandChain would still point into the nodes of its source, so build
    // each chain in place. N must be at least 1, because the last node is written without a check.
    explicit HandChain(const std::array<resbuf, N>& given) : nodes(given) {
        for (std::size_t i = 0; i + 1 < N; ++i) {
            nodes[i].rbnext = &nodes[i + 1];
        }
        nodes[N - 1].rbnext = nullptr;
    }
    [[nodiscard]] const resbuf* head() const { return nodes.data(); }
};

// The node is zeroed first, so rbnext is null until a HandChain links it, and a node used alone is
// a complete chain of one. A null text is allowed and stands for a text node without text.
resbuf textNode(short code, const char* text) {
    resbuf node{};
    node.restype = code;
    // The chain is only read, never written or freed.
    node.resval.rstring = const_cast<char*>(text);  // NOLINT(cppcoreguidelines-pro-type-const-cast)
    return node;
}
resbuf realNode(short code, double value) {
    resbuf node{};
    node.restype = code;
    node.resval.rreal = value;
    return node;
}
resbuf intNode(short code, short value) {
    resbuf node{};
    node.restype = code;
    node.resval.rint = value;
    return node;
}
resbuf pointNode(short code, double x, double y, double z) {
    resbuf node{};
    node.restype = code;
    node.resval.rpoint[0] = x;
    node.resval.rpoint[1] = y;
    node.resval.rpoint[2] = z;
    return node;
}

TEST(FindKeyValue, TakesTheNodeAfterTheFirstGroup5KeyOfExactlyThatText) {
    // Searching for "cableTension" stops at node 2 and returns node 3 with 2500.0; the duplicate
    // key at node 4 and its 99.0 are never reached.
    const HandChain<6> chain({textNode(5, "noConductors"), intNode(170, 3),
                              textNode(5, "cableTension"), realNode(140, 2500.0),
                              textNode(5, "cableTension"), realNode(140, 99.0)});
    EXPECT_EQ(findKeyValue(chain.head(), "noConductors"), &chain.nodes[1]);
    EXPECT_EQ(findKeyValue(chain.head(), "cableTension"), &chain.nodes[3]);
    // The comparison respects case and full length, so neither another capital nor a missing last
    // letter matches.
    EXPECT_EQ(findKeyValue(chain.head(), "CableTension"), nullptr);
    EXPECT_EQ(findKeyValue(chain.head(), "cableTensio"), nullptr);
    EXPECT_EQ(findKeyValue(nullptr, "cableTension"), nullptr);
}

TEST(FindKeyValue, SkipsKeysOfOtherGroupCodesAndKeysWithoutText) {
    // Node 0 has the right text under group code 1 and node 2 has code 5 with a null text. Both
    // must be passed over, the second without reading its text, so that the key at node 3 gives
    // node 4.
    const HandChain<5> chain({textNode(1, "spanSag"), realNode(140, 1.0), textNode(5, nullptr),
                              textNode(5, "spanSag"), realNode(140, 2.0)});
    EXPECT_EQ(findKeyValue(chain.head(), "spanSag"), &chain.nodes[4]);
}

TEST(FindKeyValue, AKeyThatIsTheLastNodeHasNoValue) {
    // The wanted key also begins with the text of node 0, so a prefix match would wrongly return
    // node 1 instead of null.
    const HandChain<3> chain({textNode(5, "spanSag"), realNode(140, 1.0), textNode(5, "spanSag2")});
    EXPECT_EQ(findKeyValue(chain.head(), "spanSag2"), nullptr);
}

TEST(TypedValues, ANodeGivesOnlyTheKindOfValueItHolds) {
    const resbuf integer = intNode(170, -20);
    const resbuf real = realNode(140, 12.5);
    const resbuf point = pointNode(10, 1.5, 2.5, 7.0);
    const resbuf text = textNode(5, "2F");
    const resbuf noText = textNode(5, nullptr);
    // 70000 lies above 32767 and cannot fit in 16 bits, so a 32-bit node must be refused rather
    // than narrowed.
    const resbuf int32 = [] {
        resbuf node{};
        node.restype = 90;
        node.resval.rlong = 70000;
        return node;
    }();

    EXPECT_EQ(int16Value(&integer), -20);
    EXPECT_EQ(realValue(&real), 12.5);
    ASSERT_TRUE(pointValue(&point).has_value());
    EXPECT_EQ(pointValue(&point)->x, 1.5);
    EXPECT_EQ(pointValue(&point)->y, 2.5);
    EXPECT_EQ(textValue(&text), std::string("2F"));

    // The members of resval share storage, so reading one that does not belong to the group code
    // would give meaningless bytes. The readers therefore return no value instead of converting,
    // even from integer to real.
    for (const resbuf* other : {&real, &point, &text, &int32}) {
        EXPECT_FALSE(int16Value(other).has_value()) << other->restype;
    }
    for (const resbuf* other : {&integer, &point, &text, &int32}) {
        EXPECT_FALSE(realValue(other).has_value()) << other->restype;
    }
    for (const resbuf* other : {&integer, &real, &text}) {
        EXPECT_FALSE(pointValue(other).has_value()) << other->restype;
    }
    // noText has a text group code but a null pointer; it counts as no value, not as an empty
    // string.
    for (const resbuf* other : {&integer, &real, &point, &noText}) {
        EXPECT_FALSE(textValue(other).has_value()) << other->restype;
    }
    // A null node is accepted, so the result of findKeyValue can be passed on without a check when
    // the key is missing.
    EXPECT_FALSE(int16Value(nullptr).has_value());
    EXPECT_FALSE(realValue(nullptr).has_value());
    EXPECT_FALSE(pointValue(nullptr).has_value());
    EXPECT_FALSE(textValue(nullptr).has_value());
}

TEST(TypedValues, KindsGoByGroupCodeRangeNotByTheRecordsOwnCodes) {
    // None of the codes 70, 40, 11 and 1 is the one the span records use for that kind (170, 140,
    // 10 and 5), so a reader that compared against those single codes would fail here.
    const resbuf integer = intNode(70, 7);
    const resbuf real = realNode(40, 0.25);
    const resbuf point = pointNode(11, 1.0, 2.0, 0.0);
    const resbuf text = textNode(1, "abc");
    EXPECT_EQ(int16Value(&integer), 7);
    EXPECT_EQ(realValue(&real), 0.25);
    EXPECT_TRUE(pointValue(&point).has_value());
    EXPECT_EQ(textValue(&text), std::string("abc"));
}

}  // namespace
}  // namespace fennimar
