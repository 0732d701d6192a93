#pragma once
// The state of a drawing object that a command can change, as a detached copy that can be
// exchanged with the object later: what UNDO puts back and REDO takes again.
//
// The state is what the object's own setters change (an entity's layer and colour, a polyline's
// vertices, a text's string, a dictionary's entries, an xrecord's chain ...) with its owner, its
// extension dictionary and its erased flag. The database's bookkeeping (id, handle, open state)
// is not part of it, nor are the lists of what a table or a block table record owns: the
// database keeps those itself as objects come and go.

#include <memory>

#include "host/acdb.h"

namespace fennimar {

class ObjectState {
  public:
    // A copy of the object's state in a new object of the same kind, in no database; nullptr
    // for a kind the drawing does not know.
    [[nodiscard]] static std::unique_ptr<AcDbObject> copyOf(const AcDbObject& object);
    // Exchanges the states of two objects made so (copyOf's copy and its original), leaving the
    // bookkeeping of each as it was.
    static void exchange(AcDbObject& live, AcDbObject& copy);

  private:
    // Each field of the kind's state, as each(field of a, the same field of b); both copyOf and
    // exchange walk the same list.
    template <class A, class B, class Each>
    static void objectFields(A& a, B& b, const Each& each);
    template <class A, class B, class Each>
    static void entityFields(A& a, B& b, const Each& each);
    template <class A, class B, class Each>
    static void kindFields(A& a, B& b, const Each& each);
    template <class Kind>
    static std::unique_ptr<AcDbObject> copyAs(const AcDbObject& object);
    template <class Kind>
    static bool exchangeAs(AcDbObject& live, AcDbObject& copy);
};

}  // namespace fennimar
