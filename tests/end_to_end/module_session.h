#pragma once
// The module as the program runs it: the built shared library loaded by the host's module
// loader, a script run on the command line, and what the drawing then holds, read straight from
// the drawing database (the test links the host only; the module brings its own code).

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/drawing_database.h"
#include "editor/progress_line.h"
#include "editor/script_line_source.h"
#include "runtime/command_line.h"
#include "runtime/host_context.h"
#include "runtime/module_loader.h"

namespace fennimar {

inline std::filesystem::path fromEnvironment(const char* variable) {
    const char* const value = std::getenv(variable);
    return value == nullptr ? std::filesystem::path(".") : std::filesystem::path(value);
}

inline std::filesystem::path builtModule() {
    return fromEnvironment("FENNIMAR_BINARY_DIR") / "bin" / "libfennimar.so";
}

inline std::filesystem::path scriptPath(const std::string& name) {
    return fromEnvironment("FENNIMAR_SOURCE_DIR") / "tests" / "end_to_end" / "scripts" / name;
}

class ModuleSession {
  public:
    ModuleSession() : loaded_(loader.load(builtModule())) {}

    [[nodiscard]] const Result<void>& loaded() const { return loaded_; }

    // Runs the script file on the command line until it ends.
    RunResult runScript(const std::string& name) {
        std::string error;
        std::unique_ptr<ScriptLineSource> script = ScriptLineSource::open(scriptPath(name), error);
        if (!script) {
            return {RunStatus::inputFailed, error, 0};
        }
        host.setLineSource(script.get());
        CommandLine commandLine(host);
        RunResult result = commandLine.run();
        host.setLineSource(nullptr);
        return result;
    }

    HostContext host;
    ModuleLoader loader{host};

  private:
    Result<void> loaded_;
};

// ---- What the drawing holds

inline const AcDbXrecord* storedRecord(const DrawingDatabase& drawing, AcDbObjectId entity,
                                       const std::string& entryName) {
    const AcDbObject* const object = drawing.peek(entity);
    if (object == nullptr) {
        return nullptr;
    }
    const auto* const dictionary = drawing.peekAs<AcDbDictionary>(object->extensionDictionary());
    if (dictionary == nullptr) {
        return nullptr;
    }
    for (const AcDbDictionary::Entry& entry : dictionary->entries()) {
        if (entry.name == entryName) {
            return drawing.peekAs<AcDbXrecord>(entry.id);
        }
    }
    return nullptr;
}

// The value node that follows the key node in the record's chain, as text ("" when absent):
// integers and reals as printed with %g, texts as they are.
inline std::string storedValue(const DrawingDatabase& drawing, AcDbObjectId entity,
                               const std::string& entryName, const std::string& key) {
    const AcDbXrecord* const record = storedRecord(drawing, entity, entryName);
    if (record == nullptr) {
        return "";
    }
    resbuf* chain = nullptr;
    record->rbChain(&chain);
    const ResbufChain owned(chain);
    for (const resbuf* node = chain; node != nullptr && node->rbnext != nullptr;
         node = node->rbnext) {
        if (node->restype != 5 || key != node->resval.rstring) {
            continue;
        }
        const resbuf* const value = node->rbnext;
        std::ostringstream text;
        switch (acdbGroupCodeValueKind(value->restype)) {
            case AcDbValueKind::text:
                return value->resval.rstring;
            case AcDbValueKind::int16:
                text << value->resval.rint;
                return text.str();
            case AcDbValueKind::real:
                text.precision(17);
                text << value->resval.rreal;
                return text.str();
            default:
                return "?";
        }
    }
    return "";
}

// The text of a link record's one node ("" when absent).
inline std::string storedLink(const DrawingDatabase& drawing, AcDbObjectId entity,
                              const std::string& entryName) {
    const AcDbXrecord* const record = storedRecord(drawing, entity, entryName);
    if (record == nullptr) {
        return "";
    }
    resbuf* chain = nullptr;
    record->rbChain(&chain);
    const ResbufChain owned(chain);
    return chain == nullptr ? "" : chain->resval.rstring;
}

inline double storedReal(const DrawingDatabase& drawing, AcDbObjectId entity,
                         const std::string& entryName, const std::string& key) {
    return std::stod(storedValue(drawing, entity, entryName, key));
}

// The lines of the transcript that show a prompt with the user's answer, a dialog opening or
// closing, or a line the module printed, in order: the engine's progress lines and the boxes
// of a dialog are left out.
inline std::vector<std::string> transcriptSkeleton(const std::string& transcript) {
    std::vector<std::string> lines;
    std::istringstream input(transcript);
    std::string line;
    while (std::getline(input, line)) {
        if (!line.empty() && !isProgressLine(line) && !line.starts_with("  ")) {
            lines.push_back(line);
        }
    }
    return lines;
}

}  // namespace fennimar
