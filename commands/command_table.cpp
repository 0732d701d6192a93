/*
 * Ties command names to their handlers in one constant table and puts them on, or takes them off,
 * the host's command stack. registerCommands walks the table and hands each entry to
 * registerCommand, which settles the local name and adds the command to its group; removeCommands
 * drops the whole group in one call. Both look the stack up afresh and do nothing when there is
 * none.
 */
#include "commands/command_table.h"

#include <array>
#include <string>

#include "commands/clearance_command.h"
#include "commands/sag_command.h"
#include "commands/sagtension_command.h"
#include "commands/spandata_command.h"
#include "commands/stringchart_command.h"
#include "host/winuser.h"
#include "output/poleload_command.h"
#include "output/sagtable_command.h"

// The file name the host's loader knows the module by; the build names the built module.
#ifndef FENNIMAR_MODULE_FILE_NAME
#define FENNIMAR_MODULE_FILE_NAME "libfennimar.so"
#endif

namespace fennimar {

namespace {

// Room for a local name from the string resources, the terminator included.
constexpr int kLocalNameCapacity = 64;

// A missing registry, a missing entry and an object of another class all come out as null, since
// dynamic_cast passes null through, so callers need only one check.
AcEdCommandStack* commandStack() {
    AcRxDictionary* const registry = acrxSysRegistry();
    if (registry == nullptr) {
        return nullptr;
    }
    return dynamic_cast<AcEdCommandStack*>(registry->at(ACRX_COMMAND_DOCK));
}

}  // namespace

const std::array<CommandTableEntry, 7>& commandTable() {
    // The 7 is part of the return type as well, so a new command changes it here, above and in the
    // header. A count larger than the list would compile and leave entries with null names and
    // handlers at the end.
    static constexpr std::array<CommandTableEntry, 7> kTable = {{
        {"Sag", "Sag", &sagCommand},
        {"Poleload", "Poleload", &poleloadCommand},
        {"Sagtable", "Sagtable", &sagtableCommand},
        {"SpanData", "SpanData", &spanDataCommand},
        {"Clearance", "Clearance", &clearanceCommand},
        {"Stringchart", "Stringchart", &stringchartCommand},
        {"Sagtension", "Sagtension", &sagtensionCommand},
    }};
    return kTable;
}

void registerCommand(const char* groupName, const char* globalName, const char* localName,
                     Adesk::Int32 flags, AcRxFunctionPtr handler, int localNameResource) {
    std::string local = localName;
    if (localNameResource != -1) {
        std::array<char, kLocalNameCapacity> buffer{};
        HINSTANCE const module = GetModuleHandleA(FENNIMAR_MODULE_FILE_NAME);
        // LoadStringA returns the number of characters copied, 0 when there is no such string, so
        // the name passed in is replaced only by a text that was found.
        if (LoadStringA(module, static_cast<UINT>(localNameResource), buffer.data(),
                        kLocalNameCapacity) > 0) {
            local = buffer.data();
        }
    }
    AcEdCommandStack* const stack = commandStack();
    if (stack != nullptr) {
        stack->addCommand(groupName, globalName, local.c_str(), flags, handler);
    }
}

void registerCommands() {
    for (const CommandTableEntry& command : commandTable()) {
        registerCommand(kCommandGroupName, command.globalName, command.localName, ACRX_CMD_MODAL,
                        command.handler);
    }
}

void removeCommands() {
    AcEdCommandStack* const stack = commandStack();
    if (stack != nullptr) {
        // Removal goes by group name, so a command registered under another group would stay on
        // the stack.
        stack->removeGroup(kCommandGroupName);
    }
}

}  // namespace fennimar
