#pragma once
// The host's document manager: one document for the open drawing, the stack of resource handles
// the dialog framework searches for templates, and the reactors told of document events.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/acap.h"

namespace fennimar {

class Document : public AcApDocument {
  public:
    Document(AcDbDatabase& database, std::string fileName)
        : database_(database), fileName_(std::move(fileName)) {}
    [[nodiscard]] AcDbDatabase* database() const override { return &database_; }
    [[nodiscard]] const char* fileName() const override { return fileName_.c_str(); }
    void setFileName(std::string fileName) { fileName_ = std::move(fileName); }

  private:
    AcDbDatabase& database_;
    std::string fileName_;
};

// Where the resource handle that the dialog framework searches first is kept.
struct ResourceHandleAccess {
    std::function<HINSTANCE()> current;
    std::function<void(HINSTANCE)> makeCurrent;
};

class DocumentManager : public AcApDocManager {
  public:
    explicit DocumentManager(ResourceHandleAccess resources);
    ~DocumentManager() override;
    DocumentManager(const DocumentManager&) = delete;
    DocumentManager& operator=(const DocumentManager&) = delete;
    DocumentManager(DocumentManager&&) = delete;
    DocumentManager& operator=(DocumentManager&&) = delete;

    [[nodiscard]] AcApDocument* curDocument() const override { return document_.get(); }
    [[nodiscard]] Document* document() const { return document_.get(); }
    // Remembers the current resource handle and makes the given one current.
    Acad::ErrorStatus pushResourceHandle(HINSTANCE hNewResourceHandle) override;
    // Makes the handle current that was current at the matching push; eInvalidInput when there is
    // no push to match.
    Acad::ErrorStatus popResourceHandle() override;
    // A reactor registered twice is told once; nullptr is ignored.
    void addReactor(AcApDocManagerReactor* reactor) override;
    void removeReactor(AcApDocManagerReactor* reactor) override;

    // Opens a document on a drawing (documentCreated); an open document is closed first.
    void openDocument(AcDbDatabase& database, std::string fileName);
    // Tells every reactor documentToBeDestroyed, then drops the document. Nothing when none is
    // open.
    void closeDocument();

    [[nodiscard]] std::size_t resourceDepth() const { return pushed_.size(); }
    // Pops until the depth is the given one (the command line restores it after a command that
    // left pushes unmatched).
    void restoreResourceDepth(std::size_t depth);
    [[nodiscard]] const std::vector<AcApDocManagerReactor*>& reactors() const { return reactors_; }

  private:
    // Calls notify for every reactor registered now and still registered when its turn comes.
    void tellReactors(const std::function<void(AcApDocManagerReactor&)>& notify);

    ResourceHandleAccess resources_;
    std::vector<HINSTANCE> pushed_;
    std::vector<AcApDocManagerReactor*> reactors_;
    std::unique_ptr<Document> document_;
};

}  // namespace fennimar
