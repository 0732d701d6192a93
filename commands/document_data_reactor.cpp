/*
 * Registers with the document manager for the object's lifetime and erases a document's entry when
 * that document is about to be destroyed, so no stale pointer stays as a key.
 */
#include "commands/document_data_reactor.h"

namespace fennimar {

DocumentDataReactor::DocumentDataReactor() : manager_(acDocManagerPtr()) {
    if (manager_ != nullptr) {
        manager_->addReactor(this);
    }
}

DocumentDataReactor::~DocumentDataReactor() {
    if (manager_ != nullptr && acDocManagerPtr() == manager_) {
        manager_->removeReactor(this);
    }
    documents_.clear();
}

void DocumentDataReactor::documentToBeDestroyed(AcApDocument* document) {
    documents_.erase(document);
}

}  // namespace fennimar
