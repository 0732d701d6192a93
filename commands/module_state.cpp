/*
 * Holds one string and two points for the whole module; the accessors return references, so
 * assigning through them changes the shared values.
 */
#include "commands/module_state.h"

namespace fennimar {

namespace {

std::string theControlSpanHandle;
AcGePoint2d theControlSpanStart;
AcGePoint2d theControlSpanEnd;

}  // namespace

std::string& controlSpanHandle() {
    return theControlSpanHandle;
}
AcGePoint2d& controlSpanStart() {
    return theControlSpanStart;
}
AcGePoint2d& controlSpanEnd() {
    return theControlSpanEnd;
}

}  // namespace fennimar
