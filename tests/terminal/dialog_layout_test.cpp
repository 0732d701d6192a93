#include "terminal/dialog_layout.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "framework/resource_script.h"

namespace fennimar {
namespace {

ControlTemplate control(ControlKind kind, int x, int y, int width, int height) {
    ControlTemplate c;
    c.kind = kind;
    c.x = x;
    c.y = y;
    c.width = width;
    c.height = height;
    return c;
}

TEST(DialogLayout, AControlTakesTheCellsWhollyInsideItsRectangleAndTheRowOfItsCentre) {
    const std::tuple<ControlTemplate, CellBox> cases[] = {
        // A box of the left column: 99 to 131 across covers cells 25 to 31; its centre y 13.
        {control(ControlKind::EditText, 99, 7, 32, 12), {25, 1, 7}},
        {control(ControlKind::EditText, 133, 19, 32, 12), {34, 3, 7}},
        // Its label, right-aligned, ends at 97: cells 4 to 23, one cell clear of the box.
        {control(ControlKind::RightText, 15, 20, 82, 8), {4, 3, 20}},
        {control(ControlKind::DefaultPushButton, 133, 89, 50, 14), {34, 12, 11}},
        // Narrower than a cell: the one cell around its centre.
        {control(ControlKind::LeftText, 9, 0, 2, 8), {2, 0, 1}},
        {control(ControlKind::LeftText, -8, -8, 4, 8), {-2, -1, 1}},
    };
    for (const auto& [c, expected] : cases) {
        EXPECT_EQ(cellBoxOf(c), expected) << "x " << c.x << " y " << c.y;
    }
}

std::string readSourceFile(const std::string& relative) {
    const char* const source = std::getenv("FENNIMAR_SOURCE_DIR");
    if (source == nullptr) {
        return {};
    }
    std::ifstream file(std::string(source) + "/" + relative);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The parameters dialog as the module ships it: every label stands on the row of the box it
// names, beside it, and no two controls share a cell.
TEST(DialogLayout, TheParametersDialogLaysOutWithLabelsBesideTheirBoxes) {
    const std::string text = readSourceFile("resources/poleline.rc");
    if (text.empty()) {
        GTEST_SKIP() << "FENNIMAR_SOURCE_DIR is not set";
    }
    const ResourceScriptResult parsed = parseResourceScript(text, "poleline.rc");
    ASSERT_TRUE(parsed.script) << parsed.error;
    const DialogTemplate* dialog = parsed.script->findDialog(101);
    ASSERT_NE(dialog, nullptr);
    const FormLayout layout = layOutForm(*dialog);
    EXPECT_EQ(layout.width, 64);
    EXPECT_EQ(layout.height, 15);

    const auto boxOf = [&](int id) {
        for (std::size_t i = 0; i < dialog->controls.size(); ++i) {
            if (dialog->controls[i].id == id) {
                return layout.controls[i];
            }
        }
        ADD_FAILURE() << "no control " << id;
        return CellBox{};
    };
    // (label id, box id, label on the left of the box)
    const std::tuple<int, int, bool> pairs[] = {
        {1003, -1, true},    {1000, 1002, true},  {1001, 1005, true},  {1007, 1008, true},
        {1031, 1010, true},  {1030, 1011, true},  {1009, 1018, false}, {1013, 1019, false},
        {1014, 1020, false}, {1015, 1021, false}, {1016, 1022, false}, {1024, 1025, false},
    };
    for (const auto& [labelId, boxId, onTheLeft] : pairs) {
        const CellBox label = boxOf(labelId);
        const CellBox box = boxOf(boxId);
        EXPECT_EQ(label.row, box.row) << "label " << labelId;
        if (onTheLeft) {
            EXPECT_EQ(label.column + label.width + 1, box.column) << "label " << labelId;
        } else {
            EXPECT_GT(label.column, box.column + box.width) << "label " << labelId;
        }
    }
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        for (std::size_t j = i + 1; j < layout.controls.size(); ++j) {
            const CellBox& a = layout.controls[i];
            const CellBox& b = layout.controls[j];
            const bool overlap =
                a.row == b.row && a.column < b.column + b.width && b.column < a.column + a.width;
            EXPECT_FALSE(overlap) << "controls " << i << " and " << j;
        }
    }
}

}  // namespace
}  // namespace fennimar
