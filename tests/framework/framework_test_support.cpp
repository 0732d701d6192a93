/*
 * Finds the source tree through an environment variable, from which the other paths are built, and
 * gives tests access to the presenter and controls they work with.
 */
#include "tests/framework/framework_test_support.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace fennimar::test {

std::filesystem::path sourceDir() {
    const char* dir = std::getenv("FENNIMAR_SOURCE_DIR");
    if (dir == nullptr) {
        ADD_FAILURE() << "FENNIMAR_SOURCE_DIR is not set";
        return {};
    }
    return dir;
}

std::filesystem::path resourcesDir() {
    return sourceDir() / "resources";
}

std::filesystem::path testDataDir() {
    return sourceDir() / "tests" / "framework" / "data";
}

RecordingPresenter& installRecordingPresenter(DialogFramework& framework) {
    auto presenter = std::make_unique<RecordingPresenter>();
    // Taken before the move: the framework then owns the presenter, and the reference holds only
    // while it keeps it.
    RecordingPresenter& recording = *presenter;
    framework.setPresenter(std::move(presenter));
    return recording;
}

std::size_t indexOf(const DialogSession& session, int id) {
    const std::optional<std::size_t> index = session.findControl(id);
    EXPECT_TRUE(index.has_value()) << "no control " << id;
    // EXPECT does not stop the test, so a missing control falls back to index 0.
    return index.value_or(0);
}

}  // namespace fennimar::test
