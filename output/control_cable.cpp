/*
 * Opens the cable for read to work out its next colour, then upgrades the same open to write and
 * sets it, ending at the first refused step.
 */
#include "output/control_cable.h"

#include "host/dbobjptr.h"

namespace fennimar {

Acad::ErrorStatus markControlCable(AcDbObjectId cable) {
    AcDbEntityPointer entity(cable, AcDb::kForRead);
    if (!entity) {
        return entity.openStatus();
    }
    const int colour = nextControlColour(entity->colorIndex());
    if (const Acad::ErrorStatus upgraded = entity->upgradeOpen(); upgraded != Acad::eOk) {
        return upgraded;
    }
    return entity->setColorIndex(static_cast<Adesk::UInt16>(colour), true);
}

}  // namespace fennimar
