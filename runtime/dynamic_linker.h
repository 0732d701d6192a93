#pragma once
// The host's dynamic linker as the modules see it: it records which applications may be unloaded
// and which declared that they work with several drawings.

#include <set>

#include "host/acrx.h"

namespace fennimar {

class DynamicLinker : public AcRxDynamicLinker {
  public:
    bool unlockApplication(void* appId) const override;
    bool registerAppMDIAware(void* appId) const override;

    [[nodiscard]] bool isUnlocked(void* appId) const { return unlocked_.contains(appId); }
    [[nodiscard]] bool isMDIAware(void* appId) const { return mdiAware_.contains(appId); }
    // Forgets an application that has been unloaded.
    void forget(void* appId);

  private:
    // The contract declares both operations const; they still record the declaration.
    mutable std::set<void*> unlocked_;
    mutable std::set<void*> mdiAware_;
};

}  // namespace fennimar
