#pragma once
// The module's commands: one group, registered with the host's command stack on initialisation
// and removed as a whole on unload.

#include <array>

#include "host/acrx.h"

namespace fennimar {

inline constexpr const char* kCommandGroupName = "Fennimar";

struct CommandTableEntry {
    const char* globalName;
    const char* localName;
    AcRxFunctionPtr handler;
};

// The commands in the order of registration.
[[nodiscard]] const std::array<CommandTableEntry, 7>& commandTable();

// Registers one command. A string-resource number other than -1 names the local name in the
// module's string resources (at most 63 characters); the local name given stands when the module
// has no such string.
void registerCommand(const char* groupName, const char* globalName, const char* localName,
                     Adesk::Int32 flags, AcRxFunctionPtr handler, int localNameResource = -1);

void registerCommands();
void removeCommands();

}  // namespace fennimar
