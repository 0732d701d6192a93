#include "drawing/resbuf_copy.h"
#include "host/acdb.h"

AcDbXrecord::AcDbXrecord() = default;

AcDbXrecord::~AcDbXrecord() = default;

Acad::ErrorStatus AcDbXrecord::rbChain(resbuf** chain, AcDbDatabase* /*auxDb*/) const {
    if (chain == nullptr) {
        return Acad::eInvalidInput;
    }
    *chain = nullptr;
    bool ok = true;
    *chain = fennimar::copyChain(chain_.get(), ok).release();
    return ok ? Acad::eOk : Acad::eOutOfMemory;
}

// A chain with a group code of unknown kind is refused (eInvalidInput) and the xrecord keeps
// its chain.
Acad::ErrorStatus AcDbXrecord::setFromRbChain(const resbuf& chain, AcDbDatabase* /*auxDb*/) {
    if (!isWriteEnabled()) {
        return Acad::eNotOpenForWrite;
    }
    bool ok = true;
    ResbufChain copy = fennimar::copyChain(&chain, ok);
    if (!ok) {
        return Acad::eInvalidInput;
    }
    chain_ = std::move(copy);
    return Acad::eOk;
}
