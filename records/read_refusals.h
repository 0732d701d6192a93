#pragma once
// What a command learns from the record readers beyond their values: whether the host refused to
// open something on the way. The readers give their defaults both for a record that is not there
// and for one the host would not let them read; a command that must not take the one for the
// other hands the readers a ReadRefusals and looks at it afterwards.

#include "host/acadstrc.h"

namespace fennimar {

// Whether a status is the host refusing an object that is there (open for write elsewhere, too
// many readers, out of memory, ...), rather than saying that there is none (a null or unknown
// id, an erased object, an object of another kind, no such entry).
[[nodiscard]] bool isHostRefusal(Acad::ErrorStatus status);

class ReadRefusals {
  public:
    // Keeps the status when it is a refusal and none was kept before.
    void note(Acad::ErrorStatus status) {
        if (first_ == Acad::eOk && isHostRefusal(status)) {
            first_ = status;
        }
    }
    [[nodiscard]] bool any() const { return first_ != Acad::eOk; }
    [[nodiscard]] Acad::ErrorStatus first() const { return first_; }

  private:
    Acad::ErrorStatus first_ = Acad::eOk;
};

// Notes a status in refusals when there are any to note it in.
inline void noteRefusal(ReadRefusals* refusals, Acad::ErrorStatus status) {
    if (refusals != nullptr) {
        refusals->note(status);
    }
}

}  // namespace fennimar
