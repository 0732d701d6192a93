/*
 * Checks how CommandStack keeps commands in named groups and finds them by what a user types. A
 * group comes into being with its first accepted command and is gone once its last one is removed.
 * A lookup compares global and local names without regard to case and goes through the groups from
 * the newest to the oldest. The two empty functions serve as markers: the tests compare their
 * addresses to see which registration was found, and do not call them.
 */
#include "runtime/command_stack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fennimar {
namespace {

void first() {}
void second() {}

// Gives the names in stored order, so comparing the result checks the order along with the
// contents.
std::vector<std::string> globalNames(const CommandGroup& group) {
    std::vector<std::string> names;
    for (const RegisteredCommand& command : group.commands) {
        names.push_back(command.globalName);
    }
    return names;
}

TEST(CommandStack, KeepsEachGroupInRegistrationOrder) {
    CommandStack stack;
    for (const char* name : {"Sag", "Poleload", "Sagtable", "SpanData"}) {
        EXPECT_EQ(stack.addCommand("Fennimar", name, name, ACRX_CMD_MODAL, first), Acad::eOk);
    }
    // Duplicates are judged within one group only, so Sag may stand in both.
    EXPECT_EQ(stack.addCommand("Other", "Sag", "Sag", 0, second), Acad::eOk)
        << "another group may use the same name";
    ASSERT_NE(stack.group("Fennimar"), nullptr);
    EXPECT_EQ(globalNames(*stack.group("Fennimar")),
              (std::vector<std::string>{"Sag", "Poleload", "Sagtable", "SpanData"}));
    ASSERT_EQ(stack.groups().size(), 2U);
    // groups() lists the oldest group first, the reverse of the order in which lookup searches.
    EXPECT_EQ(stack.groups()[0].name, "Fennimar");
}

TEST(CommandStack, RefusesADuplicateGlobalNameInAGroup) {
    CommandStack stack;
    ASSERT_EQ(stack.addCommand("G", "Sag", "Sag", 0, first), Acad::eOk);
    // The names differ only in case, which makes them duplicates. A different local name does not
    // help, and the refused call leaves the first entry untouched.
    EXPECT_EQ(stack.addCommand("G", "SAG", "Durchhang", 0, second), Acad::eDuplicateKey);
    EXPECT_EQ(stack.group("G")->commands.size(), 1U);
    EXPECT_EQ(stack.lookup("sag")->function, &first) << "the first registration stays";
}

TEST(CommandStack, RefusesMissingNamesAndFunctions) {
    CommandStack stack;
    EXPECT_EQ(stack.addCommand(nullptr, "A", "A", 0, first), Acad::eInvalidInput);
    EXPECT_EQ(stack.addCommand("G", nullptr, "A", 0, first), Acad::eInvalidInput);
    // An empty name is refused just like a null one.
    EXPECT_EQ(stack.addCommand("G", "", "A", 0, first), Acad::eInvalidInput);
    EXPECT_EQ(stack.addCommand("G", "A", "A", 0, nullptr), Acad::eInvalidInput);
    // A refused call must not leave an empty group behind, so the arguments have to be checked
    // before the group is created.
    EXPECT_TRUE(stack.groups().empty());
}

TEST(CommandStack, FindsGlobalAndLocalNamesInAnyCase) {
    CommandStack stack;
    ASSERT_EQ(stack.addCommand("G", "Sag", "Durchhang", 0, first), Acad::eOk);
    // A null local name is allowed, unlike a null global name. The global name is then stored in
    // its place.
    ASSERT_EQ(stack.addCommand("G", "Poleload", nullptr, 0, second), Acad::eOk);
    for (const char* name : {"Sag", "sag", "SAG", "durchhang", "DURCHHANG"}) {
        ASSERT_NE(stack.lookup(name), nullptr) << name;
        EXPECT_EQ(stack.lookup(name)->function, &first) << name;
    }
    ASSERT_NE(stack.lookup("poleload"), nullptr) << "no local name: the global one serves";
    EXPECT_EQ(stack.lookup("poleload")->localName, "Poleload");
    // Only whole names match: neither the beginning of a name nor an empty string finds a command.
    EXPECT_EQ(stack.lookup("Sa"), nullptr);
    EXPECT_EQ(stack.lookup(""), nullptr);
}

TEST(CommandStack, TheGroupRegisteredLastIsSearchedFirst) {
    CommandStack stack;
    ASSERT_EQ(stack.addCommand("Old", "Sag", "Sag", 0, first), Acad::eOk);
    ASSERT_EQ(stack.addCommand("New", "Sag", "Sag", 0, second), Acad::eOk);
    // Both groups hold Sag, and the newer one hides the older without replacing it.
    EXPECT_EQ(stack.lookup("Sag")->function, &second);
}

TEST(CommandStack, RemoveGroupRemovesAllItsCommandsAtOnce) {
    CommandStack stack;
    for (const char* name : {"Sag", "Poleload", "Sagtable", "SpanData"}) {
        ASSERT_EQ(stack.addCommand("Fennimar", name, name, 0, first), Acad::eOk);
    }
    ASSERT_EQ(stack.addCommand("Other", "Keep", "Keep", 0, second), Acad::eOk);
    EXPECT_EQ(stack.removeGroup("Fennimar"), Acad::eOk);
    for (const char* name : {"Sag", "Poleload", "Sagtable", "SpanData"}) {
        EXPECT_EQ(stack.lookup(name), nullptr) << name;
    }
    EXPECT_NE(stack.lookup("Keep"), nullptr);
    // The group is gone as a whole, so removing it again finds no such key. A null name is a
    // different error, invalid input.
    EXPECT_EQ(stack.removeGroup("Fennimar"), Acad::eKeyNotFound);
    EXPECT_EQ(stack.removeGroup(nullptr), Acad::eInvalidInput);
    // The group can be registered again.
    EXPECT_EQ(stack.addCommand("Fennimar", "Sag", "Sag", 0, first), Acad::eOk);
}

TEST(CommandStack, RemoveCommandsIfDropsEmptiedGroups) {
    CommandStack stack;
    ASSERT_EQ(stack.addCommand("A", "One", "One", 0, first), Acad::eOk);
    ASSERT_EQ(stack.addCommand("B", "Two", "Two", 0, first), Acad::eOk);
    ASSERT_EQ(stack.addCommand("B", "Three", "Three", 0, second), Acad::eOk);
    // The test is applied across all groups and the removed entries are returned: One from A and
    // Two from B. A is left empty and disappears, while B stays with Three.
    const std::vector<RegisteredCommand> removed = stack.removeCommandsIf(
        [](const RegisteredCommand& command) { return command.function == &first; });
    EXPECT_EQ(removed.size(), 2U);
    EXPECT_EQ(stack.group("A"), nullptr);
    ASSERT_NE(stack.group("B"), nullptr);
    EXPECT_EQ(globalNames(*stack.group("B")), std::vector<std::string>{"Three"});
}

}  // namespace
}  // namespace fennimar
