/*
 * Checks that chains of result buffers pass through an xrecord unchanged, and that new nodes start
 * out with zero values. A chain is copied in by setFromRbChain and handed out as a new copy by
 * rbChain. valuesOf turns chains into plain lists, so that they can be compared after the original
 * is freed. A raw chain from rbChain goes straight into a ResbufChain, which owns and releases it.
 */
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/acdb.h"
#include "host/adscodes.h"
#include "host/adsdef.h"

namespace {

// What a node holds, read by the kind of its group code.
struct NodeValue {
    short code = 0;
    std::string text;
    double reals[3] = {0.0, 0.0, 0.0};
    std::int64_t integer = 0;

    // Reals are compared without tolerance, since a copy has to keep them exactly. Members that a
    // node's kind does not use stay at their zero values and so never cause a difference.
    bool operator==(const NodeValue& other) const {
        return code == other.code && text == other.text && reals[0] == other.reals[0] &&
               reals[1] == other.reals[1] && reals[2] == other.reals[2] && integer == other.integer;
    }
};

// A null chain gives an empty list. Text nodes must have a non-null string, because std::string
// cannot be assigned from a null pointer.
std::vector<NodeValue> valuesOf(const resbuf* chain) {
    std::vector<NodeValue> values;
    for (const resbuf* node = chain; node != nullptr; node = node->rbnext) {
        NodeValue value;
        value.code = node->restype;
        // The group code alone tells which member of resval holds the value, so only that one is
        // read.
        switch (acdbGroupCodeValueKind(node->restype)) {
            case AcDbValueKind::text:
            case AcDbValueKind::handle:
                value.text = node->resval.rstring;
                break;
            case AcDbValueKind::point:
                for (int i = 0; i < 3; ++i) {
                    value.reals[i] = node->resval.rpoint[i];
                }
                break;
            case AcDbValueKind::real:
                value.reals[0] = node->resval.rreal;
                break;
            case AcDbValueKind::int16:
            case AcDbValueKind::boolean:
                value.integer = node->resval.rint;
                break;
            case AcDbValueKind::int32:
                value.integer = node->resval.rlong;
                break;
            case AcDbValueKind::int64:
                value.integer = node->resval.mnInt64;
                break;
            case AcDbValueKind::unknown:
                break;
        }
        values.push_back(value);
    }
    return values;
}

// A chain of every kind of value, with the edges of the integer ranges.
ResbufChain everyKind() {
    const double point[3] = {1.5, -2.25, 0.0};
    // The arguments are pairs of code and value, closed by a code of 0. They are variadic, so
    // nothing converts them and each value must already have the type its code calls for. The sum
    // 0.1 + 0.2 is not exactly 0.3, so a copy that rounds would show.
    return ResbufChain(acutBuildList(
        5, "cableMinTemperature", 170, -20, 5, "low", 170, std::numeric_limits<short>::min(), 5,
        "high", 170, std::numeric_limits<short>::max(), 5, "catenaryStartXY", 10, point, 140,
        0.1 + 0.2, 140, -1.0e-300, 90, std::numeric_limits<std::int32_t>::min(), 160,
        std::numeric_limits<std::int64_t>::max(), 290, 1, 330, "2F", 1000, "", 300,
        "with spaces and \xC2\xB0", 0));
}

TEST(XrecordChain, IsCopiedInAndOutUnchanged) {
    ResbufChain chain = everyKind();
    ASSERT_NE(chain, nullptr);
    const std::vector<NodeValue> written = valuesOf(chain.get());
    ASSERT_EQ(written.size(), 16U);
    // These two check the built chain itself, since a value already wrong there would still
    // survive the round trip and compare equal.
    EXPECT_EQ(written[1].integer, -20);
    EXPECT_EQ(written[3].integer, -32768);

    AcDbXrecord xrecord;
    ASSERT_EQ(xrecord.setFromRbChain(*chain), Acad::eOk);
    // The xrecord holds its own copy: the caller's chain may go.
    chain.reset();

    resbuf* out = nullptr;
    ASSERT_EQ(xrecord.rbChain(&out), Acad::eOk);
    ResbufChain first(out);
    EXPECT_EQ(valuesOf(first.get()), written);

    // Each copy is fresh: changing one changes neither the xrecord nor another copy.
    first->resval.rstring[0] = 'X';
    // The second node is the 16-bit -20, so a text and a number are both altered before the next
    // copy is taken.
    first->rbnext->resval.rint = 99;
    ASSERT_EQ(xrecord.rbChain(&out), Acad::eOk);
    ResbufChain second(out);
    EXPECT_NE(second.get(), first.get());
    EXPECT_EQ(valuesOf(second.get()), written);
}

TEST(XrecordChain, EmptyXrecordGivesTheNullChain) {
    AcDbXrecord xrecord;
    // Starting with a real node shows that rbChain overwrites the pointer with null. The node
    // itself is held by "previous", so it is not lost when that happens.
    resbuf* out = acutNewRb(5);
    ResbufChain previous(out);
    ASSERT_EQ(xrecord.rbChain(&out), Acad::eOk);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(xrecord.rbChain(nullptr), Acad::eInvalidInput);
}

TEST(XrecordChain, ChainWithACodeOfUnknownKindIsRefusedAndTheOldChainKept) {
    AcDbXrecord xrecord;
    ResbufChain kept(acutBuildList(5, "kept", 0));
    ASSERT_EQ(xrecord.setFromRbChain(*kept), Acad::eOk);

    // The bad code comes second, after a valid node, so a copy that replaced the old content while
    // still checking would be caught.
    ResbufChain bad(acutBuildList(5, "first", 0));
    // The node is made by hand because acutNewRb returns null for code 2000. Once linked, it
    // belongs to the chain.
    auto* unknown = new resbuf{};  // a code no drawing file has
    unknown->restype = 2000;
    bad->rbnext = unknown;
    EXPECT_EQ(xrecord.setFromRbChain(*bad), Acad::eInvalidInput);

    resbuf* out = nullptr;
    ASSERT_EQ(xrecord.rbChain(&out), Acad::eOk);
    ResbufChain copy(out);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->resval.rstring, "kept");
    EXPECT_EQ(copy->rbnext, nullptr);
}

TEST(XrecordChain, NullTextIsStoredAsEmptyText) {
    resbuf* node = acutNewRb(5);
    // The string that came with the node is freed first, as overwriting the pointer would leak it.
    delete[] node->resval.rstring;
    node->resval.rstring = nullptr;
    ResbufChain chain(node);
    AcDbXrecord xrecord;
    ASSERT_EQ(xrecord.setFromRbChain(*chain), Acad::eOk);
    resbuf* out = nullptr;
    ASSERT_EQ(xrecord.rbChain(&out), Acad::eOk);
    ResbufChain copy(out);
    ASSERT_NE(copy->resval.rstring, nullptr);
    EXPECT_STREQ(copy->resval.rstring, "");
}

TEST(ResultBuffers, NewNodesHoldZeroValuesOfTheirKind) {
    struct Case {
        int code;
        bool made;
    };
    // Negative codes, codes of no known kind, and RTSTR and RTNORM give no node.
    const std::vector<Case> cases = {{5, true},      {10, true},  {140, true},   {170, true},
                                     {90, true},     {160, true}, {290, true},   {330, true},
                                     {1000, true},   {-5, false}, {2000, false}, {RTSTR, false},
                                     {RTNORM, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ResbufChain node(acutNewRb(c.code));
        ASSERT_EQ(node != nullptr, c.made);
        // Refused codes gave null, so there is no node to look into.
        if (!c.made) {
            continue;
        }
        EXPECT_EQ(node->restype, c.code);
        EXPECT_EQ(node->rbnext, nullptr);
        // For text codes zero means an empty string, not a null pointer, which valuesOf could not
        // read.
        const NodeValue value = valuesOf(node.get()).front();
        NodeValue zero;
        zero.code = static_cast<short>(c.code);
        EXPECT_EQ(value, zero);
    }
    // Releasing a null chain is allowed and counts as success.
    EXPECT_EQ(acutRelRb(nullptr), RTNORM);
}

}  // namespace
