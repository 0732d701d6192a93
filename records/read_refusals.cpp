/*
 * Sorts statuses by listing success and the kinds of absence; a status not listed counts as a
 * refusal, so an unfamiliar one is not taken for a missing record.
 */
#include "records/read_refusals.h"

namespace fennimar {

bool isHostRefusal(Acad::ErrorStatus status) {
    switch (status) {
        case Acad::eOk:
        case Acad::eInvalidInput:
        case Acad::eNullObjectId:
        case Acad::eNullObjectPointer:
        case Acad::eUnknownHandle:
        case Acad::eKeyNotFound:
        case Acad::eWasErased:
        case Acad::eWrongObjectType:
        case Acad::eNotInDatabase:
            return false;
        default:
            return true;
    }
}

}  // namespace fennimar
