// Modules, the library chain, resource handles, and resources found along them.
#include <array>

#include <gtest/gtest.h>

#include "tests/framework/framework_test_support.h"

namespace fennimar::test {
namespace {

// The program module is created with an empty resource path and serves as the base resource
// handle, so a dialog found in these tests comes from a module the test itself has brought into
// the search.
class ResourceLookup : public testing::Test {
  protected:
    // Members are initialised in the order they are declared, and each handle comes from
    // framework_, so that member has to stay first. AfxSetResourceHandle replaces the base handle
    // and does not push one, which is why the depth counts only a test's own pushes.
    ResourceLookup()
        : program_(framework_->createModuleHandle("fennimar", {})),
          moduleA_(framework_->createModuleHandle("a.arx", testDataDir() / "module_a")),
          moduleB_(framework_->createModuleHandle("b.arx", testDataDir() / "module_b")),
          presenter_(installRecordingPresenter(*framework_)) {
        framework_->setProgramModule(program_);
        AfxSetResourceHandle(program_);
    }

    // Turns a lookup into one comparable string. The captions name their module, so a single check
    // shows both that a template was found and whose it was.
    [[nodiscard]] std::string captionOf(UINT id) {
        const std::optional<DialogTemplate> found = framework_->findDialogTemplate(id);
        return found ? found->caption : "(none)";
    }

    ScopedFramework framework_;
    HINSTANCE program_;
    HINSTANCE moduleA_;
    HINSTANCE moduleB_;
    RecordingPresenter& presenter_;
};

// Dialog 200 exists in both modules and dialog 300 only in B, so 200 shows which module is
// searched first and 300 shows whether B is searched at all.
TEST_F(ResourceLookup, ExtensionModulesAreSearchedNewestFirstAfterTheResourceHandle) {
    AFX_EXTENSION_MODULE stateA;
    AFX_EXTENSION_MODULE stateB;
    ASSERT_EQ(AfxInitExtensionModule(stateA, moduleA_), TRUE);
    ASSERT_EQ(AfxInitExtensionModule(stateB, moduleB_), TRUE);
    EXPECT_EQ(stateA.bInitialized, TRUE);
    EXPECT_EQ(stateA.hModule, moduleA_);
    EXPECT_EQ(stateA.hResource, moduleA_);

    // AfxInitExtensionModule only fills in the state; constructing a CDynLinkLibrary from it is
    // what puts the module on the chain.
    EXPECT_EQ(captionOf(200), "(none)") << "not on the chain yet";
    // Held by pointer so that the test can end each library at a chosen point.
    auto libraryA = std::make_unique<CDynLinkLibrary>(stateA);
    EXPECT_EQ(captionOf(200), "Dialog 200 of module A");
    auto libraryB = std::make_unique<CDynLinkLibrary>(stateB);
    EXPECT_EQ(captionOf(200), "Dialog 200 of module B");
    EXPECT_EQ(captionOf(300), "Dialog 300 of module B");

    // The current resource handle comes first; the chain still follows it.
    framework_->pushResourceHandle(moduleA_);
    EXPECT_EQ(AfxGetResourceHandle(), moduleA_);
    // A now wins for 200 although B joined the chain later, because the resource handle is tried
    // before the chain.
    EXPECT_EQ(captionOf(200), "Dialog 200 of module A");
    EXPECT_EQ(captionOf(300), "Dialog 300 of module B");
    EXPECT_TRUE(framework_->popResourceHandle());
    EXPECT_EQ(AfxGetResourceHandle(), program_);

    // Ending the module takes it off the chain at once, while its CDynLinkLibrary object still
    // exists.
    AfxTermExtensionModule(stateB);
    EXPECT_EQ(stateB.bInitialized, FALSE);
    EXPECT_EQ(captionOf(200), "Dialog 200 of module A");
    EXPECT_EQ(captionOf(300), "(none)");
    libraryB.reset();  // after its module's end: nothing left to take off
    EXPECT_EQ(framework_->libraryChain(), std::vector<HINSTANCE>{moduleA_});
    libraryA.reset();
    EXPECT_TRUE(framework_->libraryChain().empty());
    EXPECT_EQ(captionOf(200), "(none)");
    EXPECT_TRUE(presenter_.messages.empty());
}

// A null handle and a released one are both refused. A library object built from a state that
// never attached adds no entry to the chain.
TEST_F(ResourceLookup, AnUnknownModuleCannotAttach) {
    AFX_EXTENSION_MODULE state;
    EXPECT_EQ(AfxInitExtensionModule(state, nullptr), FALSE);
    EXPECT_EQ(state.bInitialized, FALSE);
    const CDynLinkLibrary library(state);  // of a module that did not attach: no entry
    EXPECT_TRUE(framework_->libraryChain().empty());

    framework_->releaseModuleHandle(moduleA_);
    EXPECT_EQ(AfxInitExtensionModule(state, moduleA_), FALSE);
}

TEST_F(ResourceLookup, PushesAndPopsNest) {
    framework_->pushResourceHandle(moduleA_);
    framework_->pushResourceHandle(moduleB_);
    EXPECT_EQ(framework_->resourceHandleDepth(), 2U);
    EXPECT_EQ(AfxGetResourceHandle(), moduleB_);
    EXPECT_TRUE(framework_->popResourceHandle());
    EXPECT_EQ(AfxGetResourceHandle(), moduleA_);
    EXPECT_TRUE(framework_->popResourceHandle());
    EXPECT_EQ(AfxGetResourceHandle(), program_);
    // A pop with nothing pushed answers false and leaves the base handle in place.
    EXPECT_FALSE(framework_->popResourceHandle()) << "nothing left to pop";
    EXPECT_EQ(AfxGetResourceHandle(), program_);
}

// Names match in any case, and the extension may be left out; a different extension, as in a.dll,
// is no match. Null stands for the program module, and a released module can't be found by name
// any more.
TEST_F(ResourceLookup, ModulesAreFoundByFileName) {
    EXPECT_EQ(GetModuleHandleA("a.arx"), moduleA_);
    EXPECT_EQ(GetModuleHandleA("B.ARX"), moduleB_);
    EXPECT_EQ(GetModuleHandleA("b"), moduleB_) << "without its extension";
    EXPECT_EQ(GetModuleHandleA("c.arx"), nullptr);
    EXPECT_EQ(GetModuleHandleA("a.dll"), nullptr);
    EXPECT_EQ(GetModuleHandleA(nullptr), program_);
    framework_->releaseModuleHandle(moduleA_);
    EXPECT_EQ(GetModuleHandleA("a.arx"), nullptr);
    EXPECT_FALSE(framework_->isLoadedModule(moduleA_));
}

// The module is both the current resource handle and on the chain when it is released, so neither
// way may still lead to its dialogs. The library object outlives its module here and is destroyed
// with nothing left to remove.
TEST_F(ResourceLookup, AnUnloadedModuleIsNotSearched) {
    AFX_EXTENSION_MODULE state;
    ASSERT_EQ(AfxInitExtensionModule(state, moduleA_), TRUE);
    const CDynLinkLibrary library(state);
    framework_->pushResourceHandle(moduleA_);
    framework_->releaseModuleHandle(moduleA_);
    EXPECT_EQ(captionOf(200), "(none)");
    EXPECT_TRUE(framework_->libraryChain().empty());
}

TEST_F(ResourceLookup, StringsComeFromTheModulesStringTable) {
    std::array<char, 64> buffer{};
    // Filled with 'x' so that the check for '\0' proves the failed call wrote an empty string.
    buffer.fill('x');
    EXPECT_EQ(LoadStringA(moduleA_, 7, buffer.data(), static_cast<int>(buffer.size())), 0)
        << "module A has no string table";
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(LoadStringA(program_, 7, buffer.data(), static_cast<int>(buffer.size())), 0);
    EXPECT_EQ(LoadStringA(moduleB_, 8, buffer.data(), static_cast<int>(buffer.size())), 0);

    EXPECT_EQ(LoadStringA(moduleB_, 7, buffer.data(), static_cast<int>(buffer.size())), 15);
    EXPECT_STREQ(buffer.data(), "Poleline design");
    std::array<char, 5> small{};
    // The result counts the characters copied without the closing zero: "Poleline design" gives
    // 15, and a buffer of 5 has room for "Pole" and the zero, so it gives 4.
    EXPECT_EQ(LoadStringA(moduleB_, 7, small.data(), static_cast<int>(small.size())), 4);
    EXPECT_STREQ(small.data(), "Pole");
    EXPECT_EQ(LoadStringA(moduleB_, 7, small.data(), 0), 0);
    EXPECT_EQ(LoadStringA(moduleB_, 7, nullptr, 10), 0);
    EXPECT_EQ(LoadStringA(nullptr, 7, buffer.data(), static_cast<int>(buffer.size())), 0);
}

// The string lookup names its module directly, but captionOf searches from the current resource
// handle, so the module has to be pushed before dialog 101 is found.
TEST_F(ResourceLookup, TheModulesOwnResourcesHaveNoStringTable) {
    const HINSTANCE module = framework_->createModuleHandle("fennimar.arx", resourcesDir());
    std::array<char, 64> name{};
    EXPECT_EQ(LoadStringA(module, 1, name.data(), static_cast<int>(name.size())), 0);
    framework_->pushResourceHandle(module);
    EXPECT_EQ(captionOf(101), "Poleline Parameters");
}

// The broken module is pushed, so it is searched first. Its parse error goes to the presenter
// once, and the search carries on along the chain to module A.
TEST_F(ResourceLookup, ABrokenScriptIsReportedAndSkipped) {
    const HINSTANCE broken =
        framework_->createModuleHandle("broken.arx", testDataDir() / "broken_module");
    framework_->pushResourceHandle(broken);
    AFX_EXTENSION_MODULE state;
    ASSERT_EQ(AfxInitExtensionModule(state, moduleA_), TRUE);
    const CDynLinkLibrary library(state);
    EXPECT_EQ(captionOf(200), "Dialog 200 of module A");
    ASSERT_EQ(presenter_.messages.size(), 1U);
    EXPECT_EQ(presenter_.messages[0].text,
              "broken.rc line 4: expected ',' before the height, found the end of the line");
}

// Dialog 200 is made available from module A before DoModal, so the -1 comes from the missing
// presenter and not from a missing template. A message box still answers IDOK.
TEST_F(ResourceLookup, WithoutAPresenterMessagesStillGoSomewhere) {
    framework_->setPresenter(nullptr);
    EXPECT_EQ(AfxMessageBox("to standard error"), IDOK);
    class Plain : public CDialog {
      public:
        Plain() : CDialog(200) {}
    } dialog;
    framework_->pushResourceHandle(moduleA_);
    EXPECT_EQ(dialog.DoModal(), -1) << "no presenter, no dialog";
}

}  // namespace
}  // namespace fennimar::test
