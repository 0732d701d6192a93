#pragma once
// The host's system registry: named service objects the modules look up with acrxSysRegistry.

#include <map>
#include <string>

#include "host/acrx.h"

namespace fennimar {

class SystemRegistry : public AcRxDictionary {
  public:
    [[nodiscard]] AcRxObject* at(const char* key) const override;
    // Registers a service the registry does not own (it must outlive the registry's use);
    // replaces an object registered under the same key.
    void add(std::string key, AcRxObject& object);

  private:
    std::map<std::string, AcRxObject*, std::less<>> objects_;
};

}  // namespace fennimar
