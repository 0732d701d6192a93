/*
 * Exercises the module's entry points: the answers of acrxEntryPoint to the host's messages,
 * DllMain's attach and detach, the resource scope, and the way registerCommand picks a local name.
 * Tests of the loaded module build a ModuleHost, whose constructor has already attached the module
 * and sent the initialise message, so they start with the commands registered. The DllMain tests
 * and the RegisterCommand fixture use a bare HostContext instead, because they create the module
 * handle and choose each call themselves. There a ScopedHostContext makes the host current before
 * the module code runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "commands/command_table.h"
#include "commands/extension_module.h"
#include "tests/commands/module_host.h"

namespace fennimar {
namespace {

// A missing group gives an empty list, so a comparison with kCommandNames fails with a readable
// difference instead of following a null pointer.
std::vector<std::string> groupCommandNames(HostContext& host, bool local) {
    std::vector<std::string> names;
    const CommandGroup* const group = host.commandStack().group("Fennimar");
    if (group != nullptr) {
        for (const RegisteredCommand& command : group->commands) {
            names.push_back(local ? command.localName : command.globalName);
        }
    }
    return names;
}

// The order counts, because the vectors are compared position by position. One list serves for
// both global and local names.
const std::vector<std::string> kCommandNames = {"Sag",       "Poleload",    "Sagtable",  "SpanData",
                                                "Clearance", "Stringchart", "Sagtension"};

TEST(ModuleEntry, InitialisationRegistersTheCommandsInOrder) {
    ModuleHost module;
    EXPECT_EQ(groupCommandNames(module.host, false), kCommandNames);
    EXPECT_EQ(groupCommandNames(module.host, true), kCommandNames);
    const CommandGroup* const group = module.host.commandStack().group("Fennimar");
    // Stops the test here if the group is missing, since the loop below dereferences it.
    ASSERT_NE(group, nullptr);
    for (const RegisteredCommand& command : group->commands) {
        EXPECT_EQ(command.flags, 0) << command.globalName;
        EXPECT_NE(command.function, nullptr) << command.globalName;
    }
    EXPECT_EQ(module.host.commandStack().groups().size(), 1U);
    // appId() is the address of the ModuleHost, the same pointer its constructor passed with the
    // initialise message, so the linker is asked about the application that was initialised.
    EXPECT_TRUE(module.host.dynamicLinker().isUnlocked(module.appId()));
    EXPECT_TRUE(module.host.dynamicLinker().isMDIAware(module.appId()));
}

TEST(ModuleEntry, TheUnloadMessageRemovesEveryCommand) {
    ModuleHost module;
    // ModuleHost's destructor sends the unload message again, so the entry point also has to cope
    // with a group that is already gone.
    EXPECT_EQ(acrxEntryPoint(AcRx::kUnloadAppMsg, module.appId()), AcRx::kRetOK);
    EXPECT_EQ(module.host.commandStack().group("Fennimar"), nullptr);
    for (const std::string& name : kCommandNames) {
        EXPECT_EQ(module.host.commandStack().lookup(name), nullptr) << name;
    }
}

TEST(ModuleEntry, OtherMessagesAnswerOkAndChangeNothing) {
    ModuleHost module;
    const AcRx::AppMsgCode others[] = {AcRx::kNullMsg,     AcRx::kLoadDwgMsg, AcRx::kUnloadDwgMsg,
                                       AcRx::kInvkSubrMsg, AcRx::kCfgMsg,     AcRx::kEndMsg,
                                       AcRx::kQuitMsg,     AcRx::kSaveMsg};
    // The initialise and unload messages are left out, being the two that change the command
    // group. Checking after each message makes a failure name the one that caused it.
    for (const AcRx::AppMsgCode message : others) {
        EXPECT_EQ(acrxEntryPoint(message, module.appId()), AcRx::kRetOK) << message;
        EXPECT_EQ(groupCommandNames(module.host, false), kCommandNames) << message;
    }
}

TEST(DllMain, AttachesOnceToTheDialogFrameworkAndDetachesAgain) {
    HostContext host;
    const ScopedHostContext current(host);
    DialogFramework& framework = host.dialogFramework();
    HINSTANCE const instance = framework.createModuleHandle("libfennimar.so", {});
    // Read before the attach, because frameworkResource must hold the handle that was current
    // until then.
    HINSTANCE const before = framework.resourceHandle();

    EXPECT_EQ(DllMain(instance, DLL_PROCESS_ATTACH, nullptr), TRUE);
    EXPECT_EQ(extensionModuleState().attached, TRUE);
    EXPECT_EQ(extensionModuleState().moduleInstance, instance);
    EXPECT_EQ(extensionModuleState().frameworkResource, before);
    EXPECT_EQ(framework.libraryChain(), std::vector<HINSTANCE>{instance});

    // A repeated attach must not chain the library twice: the chain still has one entry.
    EXPECT_EQ(DllMain(instance, DLL_PROCESS_ATTACH, nullptr), TRUE);
    EXPECT_EQ(framework.libraryChain(), std::vector<HINSTANCE>{instance});
    EXPECT_EQ(DllMain(instance, 3, nullptr), TRUE);  // another reason: nothing
    EXPECT_EQ(extensionModuleState().attached, TRUE);

    EXPECT_EQ(DllMain(instance, DLL_PROCESS_DETACH, nullptr), TRUE);
    EXPECT_EQ(extensionModuleState().attached, FALSE);
    EXPECT_TRUE(framework.libraryChain().empty());
    // A detach with nothing attached still answers TRUE. The handle is released only after the
    // library has left the chain.
    EXPECT_EQ(DllMain(instance, DLL_PROCESS_DETACH, nullptr), TRUE);
    framework.releaseModuleHandle(instance);
}

TEST(DllMain, AnswersSuccessWhenTheFrameworkRefusesToAttach) {
    HostContext host;
    const ScopedHostContext current(host);
    HINSTANCE const unknown = nullptr;  // not a module the framework knows
    // Windows fails the loading of a DLL whose process attach returns FALSE, so the refusal shows
    // only in the attached flag and the empty chain.
    EXPECT_EQ(DllMain(unknown, DLL_PROCESS_ATTACH, nullptr), TRUE);
    EXPECT_EQ(extensionModuleState().attached, FALSE);
    EXPECT_TRUE(host.dialogFramework().libraryChain().empty());
}

TEST(ModuleResourceScope, MakesTheModulesResourcesCurrentForItsScope) {
    ModuleHost module;
    HINSTANCE const before = module.host.dialogFramework().resourceHandle();
    {
        // The inner braces end the scope before the checks below, which expect the earlier handle
        // back and the depth down from 1 to 0.
        const ModuleResourceScope scope;
        EXPECT_EQ(module.host.dialogFramework().resourceHandle(), module.instance());
        EXPECT_EQ(module.host.documentManager().resourceDepth(), 1U);
    }
    EXPECT_EQ(module.host.dialogFramework().resourceHandle(), before);
    EXPECT_EQ(module.host.documentManager().resourceDepth(), 0U);
}

// Gives registerCommand a string table of its own, with strings 7 and 8 only, on a module handle
// made without DllMain.
class RegisterCommand : public testing::Test {
  public:
    RegisterCommand() {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("fennimar-strings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        std::ofstream script(folder_ / "strings.rc");
        script << "STRINGTABLE\nBEGIN\n    7, \"Durchhang\"\n    8, \"" << std::string(70, 'L')
               << "\"\nEND\n";
        // Closing flushes the script, so the complete file is on disk before the module handle is
        // created on its folder.
        script.close();
        instance_ = host_.dialogFramework().createModuleHandle("libfennimar.so", folder_);
    }
    ~RegisterCommand() override {
        host_.dialogFramework().releaseModuleHandle(instance_);
        std::filesystem::remove_all(folder_);
    }
    RegisterCommand(const RegisterCommand&) = delete;
    RegisterCommand& operator=(const RegisterCommand&) = delete;
    RegisterCommand(RegisterCommand&&) = delete;
    RegisterCommand& operator=(RegisterCommand&&) = delete;

  protected:
    // Answers "none" for an unregistered command, so that the comparison fails without a null
    // dereference.
    std::string localNameOf(const char* globalName) {
        const RegisteredCommand* const command = host_.commandStack().lookup(globalName);
        return command == nullptr ? "none" : command->localName;
    }

    static void handler() {}

    // Must stay declared before current_, which is built from it and has to be destroyed first.
    HostContext host_;
    ScopedHostContext current_{host_};
    std::filesystem::path folder_;
    HINSTANCE instance_ = nullptr;
};

TEST_F(RegisterCommand, TakesTheLocalNameFromTheModulesStringsForAResourceNumber) {
    // Each command passes the same word as global and local name, so a different local name can
    // only come from the string table. Here -1 asks for no string and keeps the name passed.
    registerCommand("Test", "One", "One", 0, &handler, -1);
    registerCommand("Test", "Two", "Two", 0, &handler, 7);
    registerCommand("Test", "Three", "Three", 0, &handler, 99);  // no such string
    registerCommand("Test", "Four", "Four", 0, &handler, 8);     // 70 characters
    EXPECT_EQ(localNameOf("One"), "One");
    EXPECT_EQ(localNameOf("Two"), "Durchhang");
    // A number without a string falls back to the name passed in.
    EXPECT_EQ(localNameOf("Three"), "Three");
    // Long strings are cut: of the 70 characters of string 8, the first 63 remain.
    EXPECT_EQ(localNameOf("Four"), std::string(63, 'L'));
}

}  // namespace
}  // namespace fennimar
