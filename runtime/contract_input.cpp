// The user-input functions of the host contract, on the current context's command-line input.
// With no context current they answer RTERROR.

#include <algorithm>
#include <cstring>
#include <string>

#include "drawing/drawing_database.h"
#include "host/aced.h"
#include "host/adscodes.h"
#include "runtime/host_context.h"

namespace {

// Without the terminator: acedGetInput may write up to 512 bytes, which the caller's buffer must
// hold.
constexpr std::size_t kMaxKeywordLength = 511;

AcGePoint3d toPoint(const ads_point point) {
    return {point[0], point[1], point[2]};
}

void store(const AcGePoint3d& point, ads_point result) {
    result[0] = point.x;
    result[1] = point.y;
    result[2] = point.z;
}

// Lets callers pass nullptr for a prompt or keyword list; the input object then sees an empty
// text.
const char* orEmpty(const char* text) {
    return text == nullptr ? "" : text;
}

}  // namespace

int acedInitGet(int controlBits, const char* keywordList) {
    fennimar::HostContext* const context = fennimar::currentHostContextIfAny();
    if (context == nullptr) {
        return RTERROR;
    }
    context->input().initGet(controlBits, orEmpty(keywordList));
    return RTNORM;
}

int acedGetPoint(const ads_point basePoint, const char* prompt, ads_point result) {
    fennimar::HostContext* const context = fennimar::currentHostContextIfAny();
    if (context == nullptr || result == nullptr) {
        return RTERROR;
    }
    // Filled only when a base point was given; otherwise getPoint is handed nullptr, which keeps
    // "no base" apart from a base at the origin.
    AcGePoint3d base;
    if (basePoint != nullptr) {
        base = toPoint(basePoint);
    }
    AcGePoint3d point;
    const int status =
        context->input().getPoint(basePoint == nullptr ? nullptr : &base, orEmpty(prompt), point);
    // Any other status leaves the caller's point as it was.
    if (status == RTNORM) {
        store(point, result);
    }
    return status;
}

int acedGetReal(const char* prompt, ads_real* result) {
    fennimar::HostContext* const context = fennimar::currentHostContextIfAny();
    if (context == nullptr || result == nullptr) {
        return RTERROR;
    }
    double value = 0.0;
    const int status = context->input().getReal(orEmpty(prompt), value);
    // As with points, the caller's value changes only on RTNORM.
    if (status == RTNORM) {
        *result = value;
    }
    return status;
}

int acedGetString(int cronly, const char* prompt, char* result, std::size_t bufsize) {
    fennimar::HostContext* const context = fennimar::currentHostContextIfAny();
    if (context == nullptr || result == nullptr || bufsize == 0) {
        return RTERROR;
    }
    std::string text;
    // One byte is held back for the terminator: a buffer of 16 asks for at most 15 characters. The
    // copy below relies on that limit.
    const int status = context->input().getString(cronly != 0, orEmpty(prompt), bufsize - 1, text);
    if (status == RTNORM) {
        text.copy(result, text.size());
        result[text.size()] = '\0';
    }
    return status;
}

// Gives the keyword kept by the input object, cut to the limit. With none there the buffer still
// becomes an empty string, but the answer is RTERROR.
int acedGetInput(char* keyword) {
    fennimar::HostContext* const context = fennimar::currentHostContextIfAny();
    if (context == nullptr || keyword == nullptr) {
        return RTERROR;
    }
    const std::string& last = context->input().lastKeyword();
    const std::size_t length = std::min(last.size(), kMaxKeywordLength);
    last.copy(keyword, length);
    keyword[length] = '\0';
    return last.empty() ? RTERROR : RTNORM;
}

int acedEntSel(const char* prompt, ads_name entity, ads_point pickedPoint) {
    fennimar::HostContext* const context = fennimar::currentHostContextIfAny();
    if (context == nullptr || entity == nullptr) {
        return RTERROR;
    }
    // A name that nothing selected is {0, 0}, which names no entity.
    entity[0] = 0;
    entity[1] = 0;
    AcDbObjectId id;
    AcGePoint3d point;
    // Only a null prompt brings the default text; an empty one is passed on as it is.
    const int status =
        context->input().entSel(prompt == nullptr ? "\nSelect object:" : prompt, context->drawing(),
                                context->settings().pickBoxHalfSize, id, point);
    if (status != RTNORM) {
        return status;
    }
    // Something was picked, yet without a name for it the call fails, and pickedPoint is not
    // written.
    if (!context->drawing().entityName(id, entity)) {
        return RTERROR;
    }
    // The picked point is optional, unlike the name.
    if (pickedPoint != nullptr) {
        store(point, pickedPoint);
    }
    return RTNORM;
}
