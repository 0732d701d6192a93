/*
 * Turns the host's entity pick into an object id; a refused pick, a failed conversion and a null
 * id all give the same empty result.
 */
#include "output/entity_selection.h"

#include "host/acdb.h"
#include "host/aced.h"

namespace fennimar {

std::optional<AcDbObjectId> selectEntity(const char* prompt) {
    ads_name entity = {0, 0};
    ads_point picked = {0.0, 0.0, 0.0};
    if (acedEntSel(prompt, entity, picked) != RTNORM) {
        return std::nullopt;
    }
    AcDbObjectId id;
    if (acdbGetObjectId(id, entity) != Acad::eOk || id.isNull()) {
        return std::nullopt;
    }
    return id;
}

}  // namespace fennimar
