/*
 * Maps service names to borrowed object pointers; lookup builds no std::string, and a null or
 * unknown key gives nullptr.
 */
#include "runtime/system_registry.h"

#include <utility>

namespace fennimar {

AcRxObject* SystemRegistry::at(const char* key) const {
    if (key == nullptr) {
        return nullptr;
    }
    const auto found = objects_.find(std::string_view(key));
    return found == objects_.end() ? nullptr : found->second;
}

void SystemRegistry::add(std::string key, AcRxObject& object) {
    objects_.insert_or_assign(std::move(key), &object);
}

}  // namespace fennimar
