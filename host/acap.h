#pragma once
// The document manager: one document per open drawing, the resource handle stack the dialog
// framework looks templates up in, and reactors told of document events.

#include "host/acadstrc.h"
#include "host/acdb.h"
#include "host/afxdefs.h"

class AcApDocument {
public:
    AcApDocument() = default;
    virtual ~AcApDocument() = default;
    AcApDocument(const AcApDocument&) = delete;
    AcApDocument& operator=(const AcApDocument&) = delete;
    AcApDocument(AcApDocument&&) = delete;
    AcApDocument& operator=(AcApDocument&&) = delete;

    [[nodiscard]] virtual AcDbDatabase* database() const = 0;
    [[nodiscard]] virtual const char* fileName() const = 0;
};

class AcApDocManagerReactor : public AcRxObject {
public:
    virtual void documentCreated(AcApDocument* /*document*/) {}
    virtual void documentToBeDestroyed(AcApDocument* /*document*/) {}
};

class AcApDocManager : public AcRxObject {
public:
    [[nodiscard]] virtual AcApDocument* curDocument() const = 0;
    // Makes the module's resources the ones the dialog framework searches first, until the
    // matching popResourceHandle.
    virtual Acad::ErrorStatus pushResourceHandle(HINSTANCE hNewResourceHandle) = 0;
    virtual Acad::ErrorStatus popResourceHandle() = 0;
    virtual void addReactor(AcApDocManagerReactor* reactor) = 0;
    virtual void removeReactor(AcApDocManagerReactor* reactor) = 0;
};
AcApDocManager* acDocManagerPtr();
