/*
 * Keeps commands in a vector of groups and finds them by linear search. addCommand appends to a
 * group, creating it at the back when the name is new, and lookup walks the groups from the back,
 * so a later group hides equal names in earlier ones. Group names must match exactly, case
 * included, while command names are compared through sameNameIgnoringCase. The pointers that
 * lookup and group return point into these vectors, so a later add or removal can leave them
 * dangling.
 */
#include "runtime/command_stack.h"

#include <algorithm>
#include <cctype>

namespace fennimar {

// The size test must come first: std::equal is given no end for b and would read past a shorter
// one.
bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values other than EOF, which a plain char
               // can be; hence the cast.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

Acad::ErrorStatus CommandStack::addCommand(const char* cmdGroupName, const char* cmdGlobalName,
                                           const char* cmdLocalName, Adesk::Int32 commandFlags,
                                           AcRxFunctionPtr functionAddr,
                                           AcEdUIContext* /*UIContext*/, int /*fcode*/,
                                           HINSTANCE hResourceHandle, AcEdCommand** cmdPtrRet) {
    if (cmdPtrRet != nullptr) {
        *cmdPtrRet = nullptr;  // our host gives out no command objects
    }
    if (cmdGroupName == nullptr || *cmdGroupName == '\0' || cmdGlobalName == nullptr ||
        *cmdGlobalName == '\0' || functionAddr == nullptr) {
        return Acad::eInvalidInput;
    }
    // Without a local name the global one serves for both, so lookup can always compare the two.
    const std::string_view localName =
        cmdLocalName == nullptr || *cmdLocalName == '\0' ? cmdGlobalName : cmdLocalName;
    auto found = std::find_if(groups_.begin(), groups_.end(),
                              [&](const CommandGroup& g) { return g.name == cmdGroupName; });
    if (found == groups_.end()) {
        // push_back may move the groups and invalidate found, so it is set again to the new last
        // element.
        groups_.push_back(CommandGroup{cmdGroupName, {}});
        found = std::prev(groups_.end());
    }
    std::vector<RegisteredCommand>& commands = found->commands;
    // Only global names in this group are compared: another group may hold the same name, and
    // local names may repeat.
    if (std::any_of(commands.begin(), commands.end(), [&](const RegisteredCommand& c) {
            return sameNameIgnoringCase(c.globalName, cmdGlobalName);
        })) {
        return Acad::eDuplicateKey;
    }
    commands.push_back(RegisteredCommand{cmdGlobalName, std::string(localName), commandFlags,
                                         functionAddr, hResourceHandle});
    return Acad::eOk;
}

Acad::ErrorStatus CommandStack::removeGroup(const char* groupName) {
    if (groupName == nullptr) {
        return Acad::eInvalidInput;
    }
    const auto erased =
        std::erase_if(groups_, [groupName](const CommandGroup& g) { return g.name == groupName; });
    return erased == 0 ? Acad::eKeyNotFound : Acad::eOk;
}

const RegisteredCommand* CommandStack::lookup(std::string_view name) const {
    const auto named = [name](const RegisteredCommand& command) {
        return sameNameIgnoringCase(command.globalName, name) ||
               sameNameIgnoringCase(command.localName, name);
    };
    const RegisteredCommand* found = nullptr;
    // The group registered last comes first.
    const auto inGroup =
        std::find_if(groups_.rbegin(), groups_.rend(), [&](const CommandGroup& candidate) {
            // Within a group the command registered first wins, whether its global or its local
            // name matched.
            const auto command =
                std::find_if(candidate.commands.begin(), candidate.commands.end(), named);
            if (command == candidate.commands.end()) {
                return false;
            }
            found = &*command;
            return true;
        });
    return inGroup == groups_.rend() ? nullptr : found;
}

const CommandGroup* CommandStack::group(std::string_view groupName) const {
    const auto found = std::find_if(groups_.begin(), groups_.end(),
                                    [&](const CommandGroup& g) { return g.name == groupName; });
    return found == groups_.end() ? nullptr : &*found;
}

std::vector<RegisteredCommand> CommandStack::removeCommandsIf(
    const std::function<bool(const RegisteredCommand&)>& predicate) {
    std::vector<RegisteredCommand> removed;
    for (CommandGroup& each : groups_) {
        std::erase_if(each.commands, [&](const RegisteredCommand& command) {
            if (!predicate(command)) {
                return false;
            }
            // Copied before erase_if moves later commands over it.
            removed.push_back(command);
            return true;
        });
    }
    std::erase_if(groups_, [](const CommandGroup& g) { return g.commands.empty(); });
    return removed;
}

}  // namespace fennimar
