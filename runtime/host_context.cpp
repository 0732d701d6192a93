/*
 * Sets up the state behind the host's contract functions and decides which context those functions
 * reach. The constructor ties the drawing, dialog framework, registry and document manager
 * together; ScopedHostContext then makes a context current through one process-wide pointer and
 * puts the earlier one back at its end. The open document refers to the drawing without owning it,
 * so it is closed before a drawing is replaced and opened again on the new one.
 */
#include "runtime/host_context.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "drawing/drawing_database.h"
#include "framework/dialog_framework.h"
#include "framework/scripted_dialog_presenter.h"

namespace fennimar {
namespace {

// The host's one process-wide state: the context that the free functions reach.
HostContext* current = nullptr;

// A null pointer becomes a new drawing, so drawing_ can be dereferenced everywhere.
std::unique_ptr<DrawingDatabase> orNewDrawing(std::unique_ptr<DrawingDatabase> drawing) {
    return drawing ? std::move(drawing) : std::make_unique<DrawingDatabase>();
}

}  // namespace

HostContext::HostContext() : HostContext(nullptr) {}

HostContext::HostContext(std::unique_ptr<DrawingDatabase> drawing, std::string fileName)
    : drawing_(orNewDrawing(std::move(drawing))),
      drawingFileName_(std::move(fileName)),
      dialogFramework_(std::make_unique<DialogFramework>()) {
    DialogFramework& framework = *dialogFramework_;
    framework.setPresenter(std::make_unique<ScriptedDialogPresenter>(requestLines_, transcript_));
    // The lambdas hold a reference to the framework object, which must therefore outlive their use
    // by the manager.
    documentManager_ = std::make_unique<DocumentManager>(ResourceHandleAccess{
        [&framework] { return framework.resourceHandle(); },
        [&framework](HINSTANCE module) { framework.setResourceHandle(module); }});
    registry_.add(ACRX_DYNAMIC_LINKER, dynamicLinker_);
    registry_.add(ACRX_COMMAND_DOCK, commandStack_);
    documentManager_->openDocument(*drawing_, drawingFileName_);
}

HostContext::~HostContext() {
    // Reactors hear of the closing while the drawing still exists.
    documentManager_->closeDocument();
    // Another context may be current by now, and its pointer must stay.
    if (current == this) {
        current = nullptr;
    }
}

void HostContext::replaceDrawing(std::unique_ptr<DrawingDatabase> drawing, std::string fileName) {
    documentManager_->closeDocument();
    drawing_ = orNewDrawing(std::move(drawing));
    drawingFileName_ = std::move(fileName);
    entityUpdates_.clear();
    documentManager_->openDocument(*drawing_, drawingFileName_);
}

void HostContext::setDrawingFileName(std::string fileName) {
    drawingFileName_ = std::move(fileName);
    if (Document* const document = documentManager_->document()) {
        document->setFileName(drawingFileName_);
    }
}

void HostContext::setLineSource(LineSource* source) {
    input_.setLineSource(source);
    // Passing the source already owned keeps it; any other releases it, after the input has let go
    // of it.
    if (source != ownedSource_.get()) {
        ownedSource_.reset();
    }
}

void HostContext::setLineSource(std::unique_ptr<LineSource> source) {
    // The input is switched first, because the assignment below destroys the old source.
    input_.setLineSource(source.get());
    ownedSource_ = std::move(source);
}

HostContext& currentHostContext() {
    if (current == nullptr) {
        std::fputs("fennimar: the host was used with no host context current\n", stderr);
        std::abort();
    }
    return *current;
}

HostContext* currentHostContextIfAny() {
    return current;
}

// Scopes nest and must end in reverse order: when B ends inside A, A is current again.
ScopedHostContext::ScopedHostContext(HostContext& context)
    : previous_(std::exchange(current, &context)),
      printSink_([&context](std::string_view text) { context.transcript().write(text); }),
      dialogFramework_(context.dialogFramework()) {}

ScopedHostContext::~ScopedHostContext() {
    current = previous_;
}

}  // namespace fennimar
