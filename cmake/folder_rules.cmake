# The folders of the tree in the order of dependence, lowest first, and what the files of each may
# include besides their own folder's headers: a folder (any of its headers) or a single header.
# Every folder named must stand above in the list. The build checks every `#include "..."` of
# these folders against this table (cmake/check_folder_rules.cmake), and that CONTRIBUTING.md's
# "Where things go" states the same. tests/, bench/ and fuzz/ may include everything.
set(FENNIMAR_FOLDER_RULES
    "host:"
    "result:"
    "transcript: host/acutprintf.h"
    "resources: host/afxdefs.h"
    "engine: host/acdb_ids.h host/acge.h host/acutprintf.h"
    "weather: result"
    "parameters: engine"
    "drawing: host"
    "dxf: drawing result"
    "editor: host drawing"
    "framework: host editor"
    "runtime: host result transcript drawing dxf editor framework"
    "records: host engine parameters"
    "output: host engine records"
    "commands/design: host/acge.h result engine parameters weather"
    "commands: host resources engine parameters records output commands/design weather"
    "svg: result drawing"
    "terminal: host editor framework runtime"
    "web: host result drawing editor framework runtime svg"
    "program: host result drawing dxf editor framework runtime svg terminal web weather
             commands/design/station_text.h")
