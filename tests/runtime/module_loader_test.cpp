/*
 * Loads real shared libraries from the build tree and compares the host's state before and after:
 * command groups, reactors, locks and the list of modules. The modules print a line at each call
 * they receive, so the host's transcript also proves the order of loading and unloading. In each
 * test the loader is declared after the host and so ends first, which lets unloading still reach
 * the host's command stack, reactors and transcript.
 */
#include "runtime/module_loader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "editor/vector_line_source.h"
#include "framework/dialog_framework.h"
#include "host/winuser.h"
#include "runtime/command_line.h"
#include "runtime/host_context.h"

namespace fennimar {
namespace {

// Without FENNIMAR_BINARY_DIR the folder is taken relative to the working directory, as
// "./tests/runtime/modules", so the tests then have to be started from the build folder.
std::filesystem::path moduleFolder() {
    const char* const build = std::getenv("FENNIMAR_BINARY_DIR");
    return std::filesystem::path(build == nullptr ? "." : build) / "tests" / "runtime" / "modules";
}

std::filesystem::path modulePath(const char* name) {
    return moduleFolder() / (std::string(name) + ".so");
}

TEST(ModuleLoader, LoadRunUnload) {
    HostContext host;
    // Two lines are run while the module is loaded, the second in lower case to show that case
    // does not matter. The third is kept until after the unload, when the same word must be
    // unknown.
    VectorLineSource input({"Hello", "hello", "Hello"});
    host.setLineSource(&input);
    CommandLine commandLine(host);
    {
        ModuleLoader loader(host);
        const Result<void> loaded = loader.load(modulePath("runtime_test_module"));
        ASSERT_TRUE(loaded) << loaded.error();
        ASSERT_EQ(loader.modules().size(), 1U);
        const LoadedModule& module = loader.modules().front();
        EXPECT_TRUE(host.dynamicLinker().isUnlocked(module.appId()));
        ASSERT_NE(host.commandStack().group("FennimarTest"), nullptr);
        // The module's static object registers itself in its constructor, which runs as the
        // library is loaded, before the entry function is called.
        EXPECT_EQ(host.documentManager().reactors().size(), 1U) << "its static reactor";
        EXPECT_EQ(host.dialogFramework().resourceFolder(module.instance),
                  moduleFolder() / "resources");
        {
            // LoadStringA takes no host argument, so the context is made current around it.
            const ScopedHostContext current(host);
            char text[64] = "";
            // The result counts the characters without the closing null: 5 for "Hello".
            EXPECT_EQ(LoadStringA(module.instance, 1, text, sizeof text), 5);
            EXPECT_STREQ(text, "Hello");
        }

        ASSERT_TRUE(commandLine.runNext());
        ASSERT_TRUE(commandLine.runNext());

        // Unloading goes by the file name with its extension, while loading takes the whole path.
        const Result<void> unloaded = loader.unload("runtime_test_module.so");
        ASSERT_TRUE(unloaded) << unloaded.error();
        EXPECT_TRUE(loader.modules().empty());
        EXPECT_EQ(host.commandStack().group("FennimarTest"), nullptr);
        EXPECT_TRUE(host.documentManager().reactors().empty()) << "the library is gone";
        EXPECT_FALSE(host.dynamicLinker().isUnlocked(module.appId()));
    }
    // Runs the third "Hello" and then meets the end of the input, which leaves the bare last
    // prompt in the transcript.
    commandLine.run();
    // "reactor removed" follows "DllMain detach" because it is printed by the static object's
    // destructor, as the library itself goes. The prompt echoes the word as typed, while the
    // refusal shows it in upper case.
    EXPECT_EQ(host.transcript().text(),
              "\n[test module] DllMain attach"
              "\n[test module] initialised"
              "\nCommand: Hello\nHello from the test module."
              "\nCommand: hello\nHello from the test module."
              "\n[test module] unloading"
              "\n[test module] DllMain detach"
              "\n[test module] reactor removed"
              "\nCommand: Hello\nUnknown command \"HELLO\".  Press F1 for help."
              "\nCommand: ");
}

TEST(ModuleLoader, AClosedDrawingIsToldToTheModulesReactor) {
    HostContext host;
    ModuleLoader loader(host);
    ASSERT_TRUE(loader.load(modulePath("runtime_test_module")));
    // Drops the lines printed while loading, so that the comparison below sees only the reactor's.
    host.transcript().clear();
    {
        const ScopedHostContext current(host);
        // Closes the first drawing and opens another. The module's reactor overrides only the
        // closing call, hence a single line.
        host.replaceDrawing(nullptr, "next.dxf");
    }
    EXPECT_EQ(host.transcript().text(), "\n[test module] document closed");
}

TEST(ModuleLoader, RefusesWhatIsNoModule) {
    HostContext host;
    ModuleLoader loader(host);
    const std::filesystem::path missing = moduleFolder() / "missing.so";
    EXPECT_EQ(loader.load(missing).error(),
              "Cannot load the module \"" + missing.string() + "\": no such file.");
    const std::filesystem::path noEntry = modulePath("runtime_no_entry_module");
    EXPECT_EQ(loader.load(noEntry).error(), "Cannot load the module \"" + noEntry.string() +
                                                "\": it has no entry function acrxEntryPoint.");
    const std::filesystem::path notALibrary = moduleFolder() / "resources" / "test_module.rc";
    const Result<void> refused = loader.load(notALibrary);
    EXPECT_FALSE(refused);
    // rfind from position 0 can match only at the very start, so this tests the prefix alone. The
    // reason after it is left open.
    EXPECT_EQ(refused.error().rfind("Cannot load the module \"" + notALibrary.string() + "\": ", 0),
              0U)
        << refused.error();
    // None of the three refused files may leave an entry behind.
    EXPECT_TRUE(loader.modules().empty());
    EXPECT_EQ(loader.unload("missing.so").error(), "The module \"missing.so\" is not loaded.");
}

TEST(ModuleLoader, RefusesToLoadAModuleTwice) {
    HostContext host;
    ModuleLoader loader(host);
    ASSERT_TRUE(loader.load(modulePath("runtime_test_module")));
    EXPECT_EQ(loader.load(modulePath("runtime_test_module")).error(),
              "Cannot load the module \"" + modulePath("runtime_test_module").string() +
                  "\": it is already loaded.");
    EXPECT_EQ(loader.modules().size(), 1U);
}

TEST(ModuleLoader, ALockedModuleStaysAndWhatItLeavesIsRemovedAtTheEnd) {
    HostContext host;
    {
        ModuleLoader loader(host);
        ASSERT_TRUE(loader.load(modulePath("runtime_careless_module")));
        // This build does not call unlockApplication, and a module that stays locked is refused by
        // unload.
        EXPECT_EQ(loader.unload("runtime_careless_module.so").error(),
                  "The module \"runtime_careless_module.so\" is locked and cannot be unloaded.");
        EXPECT_EQ(loader.modules().size(), 1U);
        // A refused unload must leave the module working, its command included.
        EXPECT_NE(host.commandStack().lookup("Hello"), nullptr);
        host.transcript().clear();
    }  // the loader's end unloads it all the same
    EXPECT_EQ(host.commandStack().lookup("Hello"), nullptr) << "no command may outlive its code";
    // The leftover command is removed after the module's own unload call, which had its chance to
    // do so, but before the static destructor's line, so while the library's code is still there.
    EXPECT_EQ(host.transcript().text(),
              "\n[test module] unloading"
              "\n[test module] DllMain detach"
              "\nThe module runtime_careless_module.so left the command \"Hello\" registered; it "
              "is removed."
              "\n[test module] reactor removed");
}

}  // namespace
}  // namespace fennimar
