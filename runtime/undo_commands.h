#pragma once
// The host's UNDO (also U) and REDO: the drawing's history of commands, as its database keeps it
// (drawing/drawing_database.h).
//   UNDO      takes back the last command that changed the drawing, asking nothing;
//   UNDO N    takes back the last N (as many as there are);
//   REDO      makes again what the last UNDO took back (all of an UNDO N), then what the UNDO
//             before it took, and so on; a command that changes the drawing ends what REDO can
//             make again.
// Each says on the command line what it took back or made again, by the command's name.

namespace fennimar {

class CommandLine;

void addUndoCommands(CommandLine& commandLine);

}  // namespace fennimar
