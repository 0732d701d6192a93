#pragma once
// The host's command stack: groups of commands in registration order. A name typed at the command
// line finds a command by its global or local name, ignoring case; the group registered last is
// searched first.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/acrx.h"

namespace fennimar {

struct RegisteredCommand {
    std::string globalName;
    std::string localName;
    Adesk::Int32 flags = 0;
    AcRxFunctionPtr function = nullptr;
    HINSTANCE resourceHandle = nullptr;
};

struct CommandGroup {
    std::string name;
    std::vector<RegisteredCommand> commands;
};

class CommandStack : public AcEdCommandStack {
  public:
    // Refuses a missing name or function (eInvalidInput) and a global name that the group already
    // has, in any case (eDuplicateKey). A new group name creates the group.
    Acad::ErrorStatus addCommand(const char* cmdGroupName, const char* cmdGlobalName,
                                 const char* cmdLocalName, Adesk::Int32 commandFlags,
                                 AcRxFunctionPtr functionAddr, AcEdUIContext* UIContext = nullptr,
                                 int fcode = -1, HINSTANCE hResourceHandle = nullptr,
                                 AcEdCommand** cmdPtrRet = nullptr) override;
    // Removes the group and all its commands; eKeyNotFound when there is no such group.
    Acad::ErrorStatus removeGroup(const char* groupName) override;

    // The command of that global or local name, or nullptr. The pointer is good until the stack
    // next changes: copy what you need before running the command.
    [[nodiscard]] const RegisteredCommand* lookup(std::string_view name) const;
    [[nodiscard]] const CommandGroup* group(std::string_view groupName) const;
    // Removes every command the predicate chooses (groups left empty go too) and returns them;
    // the module loader removes what an unloaded module left behind.
    std::vector<RegisteredCommand> removeCommandsIf(
        const std::function<bool(const RegisteredCommand&)>& predicate);
    // All groups, in the order they were created.
    [[nodiscard]] const std::vector<CommandGroup>& groups() const { return groups_; }

  private:
    std::vector<CommandGroup> groups_;
};

// Names compare without regard to ASCII case.
[[nodiscard]] bool sameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace fennimar
