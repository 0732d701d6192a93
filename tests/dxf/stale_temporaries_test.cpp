// A save removes the temporary files that earlier saves of the same file left behind when they
// were killed, and nothing else: not another file's, not a name that only looks like one, not a
// link or a folder, and not a temporary file that a save still holds.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/drawing_database.h"
#include "dxf/drawing_file.h"
#include "dxf/stale_temporaries.h"
#include "tests/dxf/cable_drawing.h"

namespace fennimar {
namespace {

namespace fs = std::filesystem;

TEST(TemporaryName, IsExactlyTheSavesPattern) {
    struct Case {
        std::string entry;
        bool temporary;
    };
    const std::vector<Case> cases = {
        {".line.dxf.Ab3xY9", true},   {".line.dxf.000000", true},
        {".line.dxf.Ab3xY", false},    // five characters
        {".line.dxf.Ab3xY9Z", false},  // seven
        {".line.dxf.Ab-xY9", false},   // not a letter or digit
        {"line.dxf.Ab3xY9", false},    // not hidden
        {".line.dxfXAb3xY9", false},   // no dot before the characters
        {".other.dxf.Ab3xY9", false},  // another file's
        {".line.dxf", false},         {"line.dxf", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isTemporaryNameOf(c.entry, "line.dxf"), c.temporary) << c.entry;
    }
    EXPECT_FALSE(isTemporaryNameOf("..Ab3xY9", ""));
}

void touch(const fs::path& path) {
    std::ofstream(path) << "0\nSECTION\n";
}

TEST(StaleTemporaries, ASaveRemovesOnlyTheUnheldTemporariesOfItsOwnFile) {
    const fs::path folder = testing::scratchFolder("stale-temporaries");
    const std::vector<std::string> stale = {".line.dxf.Ab3xY9", ".line.dxf.zz0099"};
    const std::vector<std::string> kept = {".line.dxf.Ab3xY", ".line.dxf.Ab3xY9Z",
                                           ".other.dxf.Ab3xY9", "line.dxf.Ab3xY9"};
    for (const std::string& name : stale) {
        touch(folder / name);
    }
    for (const std::string& name : kept) {
        touch(folder / name);
    }
    // A link and a folder of the pattern, and a temporary file a save still holds.
    touch(folder / "elsewhere.dxf");
    fs::create_symlink(folder / "elsewhere.dxf", folder / ".line.dxf.Link00");
    fs::create_directory(folder / ".line.dxf.Folder");
    const fs::path held = folder / ".line.dxf.Held00";
    touch(held);
    const int holder = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    const DrawingDatabase drawing;
    ASSERT_TRUE(saveDrawing(drawing, folder / "line.dxf"));

    for (const std::string& name : stale) {
        EXPECT_FALSE(fs::exists(folder / name)) << name;
    }
    for (const std::string& name : kept) {
        EXPECT_TRUE(fs::exists(folder / name)) << name;
    }
    EXPECT_TRUE(fs::is_symlink(folder / ".line.dxf.Link00"));
    EXPECT_TRUE(fs::exists(folder / "elsewhere.dxf"));
    EXPECT_TRUE(fs::is_directory(folder / ".line.dxf.Folder"));
    EXPECT_TRUE(fs::exists(held)) << "a temporary file in use stays";
    EXPECT_TRUE(fs::exists(folder / "line.dxf"));
    ::close(holder);
    // The save left no temporary file of its own.
    const auto temporaries =
        std::count_if(fs::directory_iterator(folder), fs::directory_iterator(),
                      [](const fs::directory_entry& entry) {
                          return isTemporaryNameOf(entry.path().filename().string(), "line.dxf");
                      });
    EXPECT_EQ(temporaries, 3) << "the link, the folder and the held file";
}

TEST(StaleTemporaries, ASaveInProgressKeepsItsTemporaryFromAnotherSave) {
    const fs::path folder = testing::scratchFolder("stale-temporaries-in-progress");
    const DrawingDatabase drawing;
    // Another save of the same file looks for stale temporaries at each step of this one, until
    // this one's file is in place.
    SaveOptions options;
    options.allowStep = [&folder](SaveStep step) {
        if (step != SaveStep::create) {
            removeStaleTemporaries(folder, "line.dxf");
        }
        return true;
    };
    EXPECT_TRUE(saveDrawing(drawing, folder / "line.dxf", options));
    EXPECT_TRUE(fs::exists(folder / "line.dxf"));
}

}  // namespace
}  // namespace fennimar
