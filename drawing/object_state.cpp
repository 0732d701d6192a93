/*
 * Copies the changeable state of a drawing object into a detached object and later swaps it with
 * the live one. copyOf and exchange both try the known kinds in turn by exact type, and the
 * matching kind runs kindFields with Assign or Swap. As both walk that one list, a field added to
 * it is saved and restored alike, and a field left out is neither.
 */
#include "drawing/object_state.h"

#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "drawing/foreign_content.h"
#include "drawing/resbuf_copy.h"

namespace fennimar {
namespace {

struct Assign {
    template <class Field>
    void operator()(Field& target, const Field& source) const {
        target = source;
    }
    // A chain is copied node by node; one of a kind the copy does not know stays null, which
    // copyOf then refuses.
    void operator()(ResbufChain& target, const ResbufChain& source) const {
        // The flag is not read afterwards. An empty source gives null as well, so copyAs has to
        // look at the original to tell a failure from an empty chain.
        bool copied = true;
        target = copyChain(source.get(), copied);
    }
};

// Chains need no overload here: swapping hands over the ownership of the nodes and copies none.
struct Swap {
    template <class Field>
    void operator()(Field& a, Field& b) const {
        std::swap(a, b);
    }
};

}  // namespace

// A and B are separate parameters because copying reads from a const object, while swapping writes
// to both.
template <class A, class B, class Each>
void ObjectState::objectFields(A& a, B& b, const Each& each) {
    each(a.owner_, b.owner_);
    each(a.extensionDictionary_, b.extensionDictionary_);
    each(a.erased_, b.erased_);
}

template <class A, class B, class Each>
void ObjectState::entityFields(A& a, B& b, const Each& each) {
    objectFields(a, b, each);
    each(a.colorIndex_, b.colorIndex_);
    each(a.layer_, b.layer_);
}

// The branch is chosen by the static type A, which must be the exact, non-const class. Anything
// unmatched, a const type or a new kind without a branch, compiles into the last branch and
// carries only the object fields.
template <class A, class B, class Each>
void ObjectState::kindFields(A& a, B& b, const Each& each) {
    if constexpr (std::is_same_v<A, AcDbPolyline>) {
        entityFields(a, b, each);
        each(a.vertices_, b.vertices_);
        each(a.closed_, b.closed_);
    } else if constexpr (std::is_same_v<A, AcDbText>) {
        entityFields(a, b, each);
        each(a.position_, b.position_);
        each(a.alignment_, b.alignment_);
        each(a.text_, b.text_);
        each(a.style_, b.style_);
        each(a.height_, b.height_);
        each(a.rotation_, b.rotation_);
        each(a.horizontalMode_, b.horizontalMode_);
        each(a.verticalMode_, b.verticalMode_);
    } else if constexpr (std::is_same_v<A, ForeignEntity>) {
        entityFields(a, b, each);
        each(a.typeName_, b.typeName_);
        each(a.tags_, b.tags_);
    } else if constexpr (std::is_same_v<A, ForeignObject>) {
        objectFields(a, b, each);
        each(a.typeName_, b.typeName_);
        each(a.tags_, b.tags_);
    } else if constexpr (std::is_same_v<A, AcDbDictionary>) {
        objectFields(a, b, each);
        each(a.entries_, b.entries_);
        each(a.positions_, b.positions_);
    } else if constexpr (std::is_same_v<A, AcDbXrecord>) {
        objectFields(a, b, each);
        each(a.chain_, b.chain_);
    } else if constexpr (std::is_same_v<A, AcDbBlockTableRecord>) {
        // Its entities are the database's to list.
        objectFields(a, b, each);
        each(a.name_, b.name_);
    } else if constexpr (std::is_same_v<A, AcDbLayerTableRecord>) {
        objectFields(a, b, each);
        each(a.name_, b.name_);
        each(a.color_, b.color_);
    } else {
        // The tables: their records are the database's to list.
        objectFields(a, b, each);
    }
}

template <class Kind>
std::unique_ptr<AcDbObject> ObjectState::copyAs(const AcDbObject& object) {
    // The exact type is compared, so an object of a derived class is refused rather than copied
    // without its own fields. It also makes the static_cast below valid.
    if (typeid(object) != typeid(Kind)) {
        return nullptr;
    }
    std::unique_ptr<Kind> copy;
    if constexpr (std::is_same_v<Kind, ForeignEntity> || std::is_same_v<Kind, ForeignObject>) {
        // These kinds are constructed with a name and tags; the empty ones are overwritten by
        // kindFields.
        copy = std::make_unique<Kind>(std::string(), RawTags());
    } else {
        copy = std::make_unique<Kind>();
    }
    const auto& original = static_cast<const Kind&>(object);
    kindFields(*copy, original, Assign{});
    if constexpr (std::is_same_v<Kind, AcDbXrecord>) {
        if (original.chain_ != nullptr && copy->chain_ == nullptr) {
            return nullptr;
        }
    }
    return copy;
}

// At most one kind can match, so the order of the list does not affect the result. An xrecord
// whose chain cannot be copied matches none of the later kinds either and ends as nullptr. A new
// kind has to be added here, in exchange and in kindFields.
std::unique_ptr<AcDbObject> ObjectState::copyOf(const AcDbObject& object) {
    for (auto* const copy :
         {&copyAs<AcDbPolyline>, &copyAs<AcDbText>, &copyAs<ForeignEntity>, &copyAs<ForeignObject>,
          &copyAs<AcDbDictionary>, &copyAs<AcDbXrecord>, &copyAs<AcDbBlockTableRecord>,
          &copyAs<AcDbLayerTableRecord>, &copyAs<AcDbBlockTable>, &copyAs<AcDbLayerTable>}) {
        if (std::unique_ptr<AcDbObject> made = copy(object)) {
            return made;
        }
    }
    return nullptr;
}

template <class Kind>
bool ObjectState::exchangeAs(AcDbObject& live, AcDbObject& copy) {
    // Both objects must be of the kind, since the casts below rely on it; a mismatched pair is
    // left untouched.
    if (typeid(live) != typeid(Kind) || typeid(copy) != typeid(Kind)) {
        return false;
    }
    kindFields(static_cast<Kind&>(live), static_cast<Kind&>(copy), Swap{});
    return true;
}

// Afterwards the copy holds what the live object held before, so a second call with the same pair
// reverses the first. The chain of || stops at the first kind that fits; when none does, nothing
// changes and the caller is not told.
void ObjectState::exchange(AcDbObject& live, AcDbObject& copy) {
    static_cast<void>(
        exchangeAs<AcDbPolyline>(live, copy) || exchangeAs<AcDbText>(live, copy) ||
        exchangeAs<ForeignEntity>(live, copy) || exchangeAs<ForeignObject>(live, copy) ||
        exchangeAs<AcDbDictionary>(live, copy) || exchangeAs<AcDbXrecord>(live, copy) ||
        exchangeAs<AcDbBlockTableRecord>(live, copy) ||
        exchangeAs<AcDbLayerTableRecord>(live, copy) || exchangeAs<AcDbBlockTable>(live, copy) ||
        exchangeAs<AcDbLayerTable>(live, copy));
}

}  // namespace fennimar
