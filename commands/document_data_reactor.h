#pragma once
// A table of per-document data, kept for the module's lifetime and told when a document closes.
// No command keeps anything in it yet, so it stays empty.

#include <cstddef>
#include <map>

#include "host/acap.h"

namespace fennimar {

struct DocumentData {};

class DocumentDataReactor : public AcApDocManagerReactor {
  public:
    // Registers with the host's document manager, when the host has one up.
    DocumentDataReactor();
    // Unregisters from the document manager it registered with, when that is still the host's.
    ~DocumentDataReactor() override;
    DocumentDataReactor(const DocumentDataReactor&) = delete;
    DocumentDataReactor& operator=(const DocumentDataReactor&) = delete;
    DocumentDataReactor(DocumentDataReactor&&) = delete;
    DocumentDataReactor& operator=(DocumentDataReactor&&) = delete;

    void documentToBeDestroyed(AcApDocument* document) override;

    [[nodiscard]] std::size_t entryCount() const { return documents_.size(); }
    [[nodiscard]] bool registered() const { return manager_ != nullptr; }

  private:
    std::map<AcApDocument*, DocumentData> documents_;
    AcApDocManager* manager_ = nullptr;
};

}  // namespace fennimar
