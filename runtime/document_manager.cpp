/*
 * Swaps the current resource handle while keeping the replaced ones on a stack, and carries the
 * single document through opening and closing with word to the reactors. Both document events go
 * through tellReactors, which works from a copy of the list. Reactors are held as plain pointers
 * and never deleted here, so each must be removed before it dies.
 */
#include "runtime/document_manager.h"

#include <algorithm>
#include <utility>

namespace fennimar {

DocumentManager::DocumentManager(ResourceHandleAccess resources)
    : resources_(std::move(resources)) {}

DocumentManager::~DocumentManager() = default;

Acad::ErrorStatus DocumentManager::pushResourceHandle(HINSTANCE hNewResourceHandle) {
    // Without an accessor nullptr is pushed, so the depth still counts every push.
    pushed_.push_back(resources_.current ? resources_.current() : nullptr);
    if (resources_.makeCurrent) {
        resources_.makeCurrent(hNewResourceHandle);
    }
    return Acad::eOk;
}

Acad::ErrorStatus DocumentManager::popResourceHandle() {
    if (pushed_.empty()) {
        return Acad::eInvalidInput;
    }
    const HINSTANCE previous = pushed_.back();
    pushed_.pop_back();
    if (resources_.makeCurrent) {
        resources_.makeCurrent(previous);
    }
    return Acad::eOk;
}

// A depth at or above the present one changes nothing; handles are never pushed to reach it.
void DocumentManager::restoreResourceDepth(std::size_t depth) {
    while (pushed_.size() > depth) {
        popResourceHandle();
    }
}

void DocumentManager::addReactor(AcApDocManagerReactor* reactor) {
    if (reactor != nullptr &&
        std::find(reactors_.begin(), reactors_.end(), reactor) == reactors_.end()) {
        reactors_.push_back(reactor);
    }
}

void DocumentManager::removeReactor(AcApDocManagerReactor* reactor) {
    std::erase(reactors_, reactor);
}

void DocumentManager::tellReactors(const std::function<void(AcApDocManagerReactor&)>& notify) {
    // A reactor may add or remove reactors while it is told; each one registered now is told
    // once, unless it has been removed before its turn.
    const std::vector<AcApDocManagerReactor*> registered = reactors_;
    for (AcApDocManagerReactor* reactor : registered) {
        // Looked up in the live list, since an earlier reactor may have removed, and even
        // destroyed, this one.
        if (std::find(reactors_.begin(), reactors_.end(), reactor) != reactors_.end()) {
            notify(*reactor);
        }
    }
}

void DocumentManager::openDocument(AcDbDatabase& database, std::string fileName) {
    closeDocument();
    document_ = std::make_unique<Document>(database, std::move(fileName));
    Document* const opened = document_.get();
    tellReactors([opened](AcApDocManagerReactor& r) { r.documentCreated(opened); });
}

void DocumentManager::closeDocument() {
    if (!document_) {
        return;
    }
    Document* const closing = document_.get();
    // The document is still in place during the call, so reactors can read it one last time.
    tellReactors([closing](AcApDocManagerReactor& r) { r.documentToBeDestroyed(closing); });
    document_.reset();
}

}  // namespace fennimar
