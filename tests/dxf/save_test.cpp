// Saving never leaves a damaged file: whatever step fails, the old file is still there, no
// temporary file is left, and the message says why.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/drawing_database.h"
#include "dxf/drawing_file.h"
#include "dxf/dxf_writer.h"
#include "tests/dxf/cable_drawing.h"

namespace fennimar {
namespace {

namespace fs = std::filesystem;

// Reads the file as raw bytes, so a comparison sees each line end as stored. A file that cannot be
// opened gives an empty text, which differs from oldContent, so a lost target fails the comparison
// as well.
std::string contentOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The order of a directory_iterator is unspecified. The tests therefore compare the whole list
// only where one name is expected, and just the count where there are two.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

class DxfSave : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::buildCableDrawing(drawing, 3, 101, 10);
        folder =
            testing::scratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        target = folder / "line.dxf";
        // The unnamed stream is closed at the end of this statement, so the old content is in the
        // file before a test starts to save.
        std::ofstream(target, std::ios::binary) << oldContent;
    }

    DrawingDatabase drawing;
    fs::path folder;
    fs::path target;
    const std::string oldContent = "the drawing saved before\n";
};

TEST_F(DxfSave, AFailingStepLeavesTheOldFileAndNoTemporary) {
    struct Case {
        SaveStep step;
        std::string message;
    };
    const std::vector<Case> cases = {
        {SaveStep::create, "cannot create a file in"},
        {SaveStep::write, "writing failed"},
        {SaveStep::sync, "could not be flushed to disk"},
        {SaveStep::rename, "could not be put in place"},
    };
    for (const Case& c : cases) {
        SaveOptions options;
        // The hook refuses just the step of this case and lets the others pass, so the save gets
        // as far as that step. Every round starts from the same old file, because the round before
        // must have left it alone.
        options.allowStep = [&c](SaveStep step) { return step != c.step; };
        const Result<void> result = saveDrawing(drawing, target, options);
        EXPECT_FALSE(result) << c.message;
        EXPECT_NE(result.error().find(c.message), std::string::npos) << result.error();
        EXPECT_NE(result.error().find("line.dxf"), std::string::npos) << result.error();
        EXPECT_EQ(contentOf(target), oldContent) << c.message;
        EXPECT_EQ(namesIn(folder), std::vector<std::string>{"line.dxf"}) << c.message;
    }
    // A write that fails after the first megabyte has gone to the file: the same.
    int writes = 0;
    SaveOptions later;
    // The count goes up only for write steps, since || stops at the first true operand. The first
    // write gives 1 < 2 and passes, the second gives 2 < 2 and is refused.
    later.allowStep = [&writes](SaveStep step) { return step != SaveStep::write || ++writes < 2; };
    testing::buildCableDrawing(drawing, 200, 101, 10);
    // 5 << 18 is 1310720 bytes, a quarter more than a megabyte (1048576). With a smaller drawing
    // the second write might not come and the refusal below would not be tested.
    ASSERT_GT(writeDxf(drawing).value().size(), std::size_t{5} << 18);
    EXPECT_FALSE(saveDrawing(drawing, target, later));
    EXPECT_EQ(contentOf(target), oldContent);
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"line.dxf"});
}

TEST_F(DxfSave, ATargetThatCannotBeWrittenIsRefusedWithItsReason) {
    const Result<void> noFolder = saveDrawing(drawing, folder / "missing" / "line.dxf");
    EXPECT_FALSE(noFolder);
    EXPECT_NE(noFolder.error().find("No such file or directory"), std::string::npos)
        << noFolder.error();

    fs::create_directory(folder / "a folder.dxf");
    const Result<void> isFolder = saveDrawing(drawing, folder / "a folder.dxf");
    EXPECT_FALSE(isFolder);
    EXPECT_NE(isFolder.error().find("it is a folder"), std::string::npos) << isFolder.error();
    EXPECT_TRUE(fs::is_directory(folder / "a folder.dxf"));

    EXPECT_EQ(contentOf(target), oldContent);
    // The two names are line.dxf and the folder made above; a third would be a leftover.
    EXPECT_EQ(namesIn(folder).size(), 2U);
}

TEST_F(DxfSave, ASuccessfulSaveReplacesTheFileAndKeepsItsPermissions) {
    // These are the permissions 0640, unlike the 0644 a new file commonly gets, so a save that
    // dropped the old ones would normally show up below.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const Result<void> result = saveDrawing(drawing, target);
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(contentOf(target), writeDxf(drawing).value());
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"line.dxf"});
}

}  // namespace
}  // namespace fennimar
