// The framework that the free functions reach: the one the innermost scope made current.
#include <gtest/gtest.h>

#include "framework/dialog_framework.h"
#include "host/afxwin.h"

namespace fennimar {
namespace {

// Both checks compare addresses, so an equal copy would not pass. The inner block closes before
// the last check, because it is the end of innerScope's life that puts outer back.
TEST(CurrentDialogFramework, ScopesNestAndTheOuterFrameworkComesBack) {
    DialogFramework outer;
    DialogFramework inner;
    const ScopedDialogFramework outerScope(outer);
    EXPECT_EQ(&currentDialogFramework(), &outer);
    {
        const ScopedDialogFramework innerScope(inner);
        EXPECT_EQ(&currentDialogFramework(), &inner);
    }
    EXPECT_EQ(&currentDialogFramework(), &outer);
}

TEST(CurrentDialogFramework, ResourceHandleCallsReachTheCurrentFramework) {
    DialogFramework outer;
    DialogFramework inner;
    const HINSTANCE outerModule = outer.createModuleHandle("outer.arx", {});
    const HINSTANCE innerModule = inner.createModuleHandle("inner.arx", {});
    // Both handles are set on the objects themselves before any scope exists, so the two answers
    // below can differ only by which framework is current.
    outer.setResourceHandle(outerModule);
    inner.setResourceHandle(innerModule);
    const ScopedDialogFramework outerScope(outer);
    {
        const ScopedDialogFramework innerScope(inner);
        EXPECT_EQ(AfxGetResourceHandle(), innerModule);
    }
    EXPECT_EQ(AfxGetResourceHandle(), outerModule);
}

// The statement ends the process, so it runs in a child process, and the text is matched against
// what the child writes to stderr.
TEST(CurrentDialogFrameworkDeathTest, UsingNoneCurrentSaysSoAndAborts) {
    EXPECT_DEATH(static_cast<void>(currentDialogFramework()),
                 "the dialog framework was used with none current");
}

}  // namespace
}  // namespace fennimar
