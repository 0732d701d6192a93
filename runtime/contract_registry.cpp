// The system registry and the document manager of the host contract. With no context current
// (a module's static destruction after the host has gone, say) the registry finds nothing and
// the document manager has no document and refuses everything: neither holds any state.

#include "host/acap.h"
#include "host/acrx.h"
#include "runtime/host_context.h"

namespace {

class NoRegistry final : public AcRxDictionary {
  public:
    [[nodiscard]] AcRxObject* at(const char* /*key*/) const override { return nullptr; }
};

class NoDocumentManager final : public AcApDocManager {
  public:
    [[nodiscard]] AcApDocument* curDocument() const override { return nullptr; }
    Acad::ErrorStatus pushResourceHandle(HINSTANCE /*hNewResourceHandle*/) override {
        return Acad::eNoDatabase;
    }
    Acad::ErrorStatus popResourceHandle() override { return Acad::eNoDatabase; }
    void addReactor(AcApDocManagerReactor* /*reactor*/) override {}
    void removeReactor(AcApDocManagerReactor* /*reactor*/) override {}
};

}  // namespace

AcRxDictionary* acrxSysRegistry() {
    fennimar::HostContext* const context = fennimar::currentHostContextIfAny();
    if (context == nullptr) {
        static NoRegistry none;
        return &none;
    }
    return &context->registry();
}

AcApDocManager* acDocManagerPtr() {
    fennimar::HostContext* const context = fennimar::currentHostContextIfAny();
    if (context == nullptr) {
        static NoDocumentManager none;
        return &none;
    }
    return &context->documentManager();
}
