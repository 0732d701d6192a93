/*
 * Records application ids as unlocked or MDI-aware, each independently of the other; a null id is
 * refused, and forget drops an id from both.
 */
#include "runtime/dynamic_linker.h"

namespace fennimar {

bool DynamicLinker::unlockApplication(void* appId) const {
    if (appId == nullptr) {
        return false;
    }
    unlocked_.insert(appId);
    return true;
}

bool DynamicLinker::registerAppMDIAware(void* appId) const {
    if (appId == nullptr) {
        return false;
    }
    mdiAware_.insert(appId);
    return true;
}

void DynamicLinker::forget(void* appId) {
    unlocked_.erase(appId);
    mdiAware_.erase(appId);
}

}  // namespace fennimar
