#pragma once
// A framework with a module whose resources are the module's own (template 101, the help file),
// current as the resource handle, and a presenter that records.

#include <algorithm>

#include <gtest/gtest.h>

#include "tests/framework/framework_test_support.h"
#include "tests/framework/poleline_test_dialog.h"

namespace fennimar::test {

class PolelineFixture : public testing::Test {
  protected:
    PolelineFixture()
        : module_(framework_->createModuleHandle("fennimar.arx", resourcesDir())),
          presenter_(installRecordingPresenter(*framework_)) {
        framework_->pushResourceHandle(module_);
    }

    // Opens the dialog, runs the actions and answers the dialog's result.
    INT_PTR run(PolelineTestDialog& dialog, RecordingPresenter::Actions actions) {
        presenter_.setActions(std::move(actions));
        return dialog.DoModal();
    }

    [[nodiscard]] std::vector<std::string> messageTexts() const {
        std::vector<std::string> texts(presenter_.messages.size());
        std::transform(presenter_.messages.begin(), presenter_.messages.end(), texts.begin(),
                       [](const RecordedMessage& message) { return message.text; });
        return texts;
    }

    ScopedFramework framework_;
    HINSTANCE module_;
    RecordingPresenter& presenter_;
};

}  // namespace fennimar::test
