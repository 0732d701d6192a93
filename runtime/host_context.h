#pragma once
// HostContext: the one explicit context of our host. It owns the working drawing, the transcript,
// the command-line input and every service the modules reach through the host's free functions
// (acdbHostApplicationServices, acedGetPoint, acrxSysRegistry, acDocManagerPtr, ...). Those
// functions take no context argument; they reach the context that is current, which
// ScopedHostContext installs. That pointer, with the print sink and the dialog framework it makes
// current alongside, is the host's only process-wide state.
//
// A test sets one up like this:
//     fennimar::HostContext host;                         // a new, empty drawing
//     fennimar::VectorLineSource input({"Sag", "1,2", "x"});
//     host.setLineSource(&input);
//     fennimar::ScopedHostContext current(host);          // acutPrintf goes to host.transcript()
//     ... call the module or a fennimar::CommandLine ...
//     EXPECT_EQ(host.transcript().text(), "...");

#include <memory>
#include <string>
#include <vector>

#include "drawing/drawing_database.h"
#include "editor/command_input.h"
#include "editor/line_source.h"
#include "editor/transcript.h"
#include "framework/dialog_framework.h"
#include "host/acdb.h"
#include "host/acdb_ids.h"
#include "runtime/command_stack.h"
#include "runtime/document_manager.h"
#include "runtime/dynamic_linker.h"
#include "runtime/system_registry.h"
#include "transcript/print_sink.h"

namespace fennimar {

struct HostSettings {
    // Half the side of the square pick box around a point picked to select an entity, in drawing
    // units.
    double pickBoxHalfSize = 0.05;
};

class HostContext {
  public:
    // A context with a new, empty drawing (no file name).
    HostContext();
    // A context on the given drawing; nullptr gives a new, empty one.
    explicit HostContext(std::unique_ptr<DrawingDatabase> drawing, std::string fileName = {});
    ~HostContext();
    HostContext(const HostContext&) = delete;
    HostContext& operator=(const HostContext&) = delete;
    HostContext(HostContext&&) = delete;
    HostContext& operator=(HostContext&&) = delete;

    // The working drawing.
    [[nodiscard]] DrawingDatabase& drawing() const { return *drawing_; }
    [[nodiscard]] const std::string& drawingFileName() const { return drawingFileName_; }
    // Closes the working drawing (the document manager's reactors hear documentToBeDestroyed)
    // and makes the given one the working drawing; nullptr gives a new, empty one.
    void replaceDrawing(std::unique_ptr<DrawingDatabase> drawing, std::string fileName = {});
    // A new name for the drawing (after saving it under another name).
    void setDrawingFileName(std::string fileName);

    [[nodiscard]] Transcript& transcript() { return transcript_; }
    [[nodiscard]] CommandInput& input() { return input_; }
    // The source every input request reads. The context does not own it; nullptr means no input.
    void setLineSource(LineSource* source);
    // Same, and the context keeps the source alive until it is replaced.
    void setLineSource(std::unique_ptr<LineSource> source);
    [[nodiscard]] LineSource* lineSource() const { return input_.lineSource(); }

    // What acdbHostApplicationServices gives while this context is current.
    [[nodiscard]] AcDbHostApplicationServices& applicationServices() { return services_; }
    [[nodiscard]] HostSettings& settings() { return settings_; }
    [[nodiscard]] SystemRegistry& registry() { return registry_; }
    [[nodiscard]] DynamicLinker& dynamicLinker() { return dynamicLinker_; }
    [[nodiscard]] CommandStack& commandStack() { return commandStack_; }
    [[nodiscard]] DocumentManager& documentManager() { return *documentManager_; }
    // Shows dialogs from the input by default (a ScriptedDialogPresenter reading through input(),
    // so that an end of the input inside a dialog counts as inside the command); the program may
    // install another presenter.
    [[nodiscard]] DialogFramework& dialogFramework() const { return *dialogFramework_; }

    // The entities acdbEntUpd was asked to redisplay, in order.
    [[nodiscard]] const std::vector<AcDbObjectId>& entityUpdates() const { return entityUpdates_; }
    void recordEntityUpdate(AcDbObjectId id) { entityUpdates_.push_back(id); }

  private:
    // The lines a command's requests read, through the input so that its state follows them.
    class RequestLines final : public LineSource {
      public:
        explicit RequestLines(CommandInput& input) : input_(input) {}
        std::optional<InputLine> readLine(std::string_view prompt) override {
            return input_.readRequestLine(prompt);
        }
        [[nodiscard]] std::string failure() const override {
            const LineSource* const source = input_.lineSource();
            return source == nullptr ? std::string() : source->failure();
        }

      private:
        CommandInput& input_;
    };

    std::unique_ptr<DrawingDatabase> drawing_;
    std::string drawingFileName_;
    Transcript transcript_;
    CommandInput input_{transcript_};
    RequestLines requestLines_{input_};
    std::unique_ptr<LineSource> ownedSource_;
    HostSettings settings_;
    AcDbHostApplicationServices services_;
    SystemRegistry registry_;
    DynamicLinker dynamicLinker_;
    CommandStack commandStack_;
    std::unique_ptr<DialogFramework> dialogFramework_;
    std::unique_ptr<DocumentManager> documentManager_;
    std::vector<AcDbObjectId> entityUpdates_;
};

// The current context. Calling it with none installed is a fault of the program: it says so on
// standard error and aborts. The host's free functions use currentHostContextIfAny and act as a
// host with nothing open when there is none.
[[nodiscard]] HostContext& currentHostContext();
[[nodiscard]] HostContext* currentHostContextIfAny();

// Makes a context current for its scope, with its dialog framework, and sends acutPrintf to its
// transcript; the previous context, framework and print sink come back at the end of the scope.
// Scopes nest.
class ScopedHostContext {
  public:
    explicit ScopedHostContext(HostContext& context);
    ~ScopedHostContext();
    ScopedHostContext(const ScopedHostContext&) = delete;
    ScopedHostContext& operator=(const ScopedHostContext&) = delete;
    ScopedHostContext(ScopedHostContext&&) = delete;
    ScopedHostContext& operator=(ScopedHostContext&&) = delete;

  private:
    HostContext* previous_;
    ScopedPrintSink printSink_;
    ScopedDialogFramework dialogFramework_;
};

}  // namespace fennimar
