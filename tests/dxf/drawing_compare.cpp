#include "tests/dxf/drawing_compare.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <sstream>

#include "drawing/foreign_content.h"

namespace fennimar::testing {

namespace {

// The same double, bit for bit (so -0.0 is not 0.0).
bool sameReal(double a, double b) {
    // Comparing the bits also makes a NaN equal to the same NaN, which == on doubles would refuse.
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// A null id becomes the word "null", so two missing links agree, while a missing link and a real
// one differ.
std::string handleOf(const DrawingDatabase& drawing, AcDbObjectId id) {
    return id.isNull() ? "null" : drawing.handleOf(id).text();
}

class Comparison {
  public:
    Comparison(const DrawingDatabase& expected, const DrawingDatabase& actual, AddedEntries added)
        : expected_(expected), actual_(actual), added_(added) {}

    std::vector<std::string> run() {
        compareRoots();
        for (const AcDbObjectId id : expected_.objectsInCreationOrder()) {
            const AcDbObject* object = expected_.peek(id);
            // An erased object has no claim to be found in the other drawing, so it is passed over
            // before the lookup.
            if (object == nullptr || object->isErased()) {
                continue;
            }
            compareObject(*object);
        }
        // Moves the list out of the member, so a `Comparison` is good for one run.
        return std::move(found_);
    }

  private:
    void differ(const std::string& where, const std::string& what) {
        found_.push_back(where + ": " + what);
    }

    void compareRoots() {
        const auto root = [](const DrawingDatabase& d, AcDbObjectId id) {
            return id.isNull() ? std::string("null") : d.handleOf(id).text();
        };
        if (root(expected_, expected_.modelSpaceId()) != root(actual_, actual_.modelSpaceId())) {
            differ("model space", "handles differ");
        }
        if (root(expected_, expected_.paperSpaceId()) != root(actual_, actual_.paperSpaceId())) {
            differ("paper space", "handles differ");
        }
        if (root(expected_, expected_.namedObjectsDictionaryId()) !=
            root(actual_, actual_.namedObjectsDictionaryId())) {
            differ("root dictionary", "handles differ");
        }
    }

    // Checks what all objects share first, then what belongs to the type. A missing object or one
    // of another type ends the comparison, while other differences let it go on, so one object can
    // give several lines. A type without a branch below is held to the shared checks alone.
    void compareObject(const AcDbObject& object) {
        const std::string handle = handleOf(expected_, object.objectId());
        const std::string where = "object " + handle;
        const AcDbObjectId otherId = actual_.findByHandle(expected_.handleOf(object.objectId()));
        const AcDbObject* other = actual_.peek(otherId);
        if (other == nullptr) {
            differ(where, "missing");
            return;
        }
        // Compares the exact dynamic types. The reference casts further down rely on this: past
        // this point a cast that fits `object` also fits `other`, so none of them throws
        // std::bad_cast.
        if (typeid(*other) != typeid(object)) {
            differ(where, std::string("is a ") + typeid(*other).name() + ", not a " +
                              typeid(object).name());
            return;
        }
        if (handleOf(expected_, object.ownerId()) != handleOf(actual_, other->ownerId())) {
            differ(where, "owners differ");
        }
        if (handleOf(expected_, object.extensionDictionary()) !=
            handleOf(actual_, other->extensionDictionary())) {
            differ(where, "extension dictionaries differ");
        }
        // Stands apart from the chain of types below, because a polyline or a text needs this
        // check as well as its own.
        if (const auto* entity = dynamic_cast<const AcDbEntity*>(&object)) {
            const auto& otherEntity = dynamic_cast<const AcDbEntity&>(*other);
            if (std::string(entity->layer()) != otherEntity.layer() ||
                entity->colorIndex() != otherEntity.colorIndex()) {
                differ(where, "layer or colour differ");
            }
        }
        if (const auto* polyline = dynamic_cast<const AcDbPolyline*>(&object)) {
            comparePolyline(where, *polyline, dynamic_cast<const AcDbPolyline&>(*other));
        } else if (const auto* text = dynamic_cast<const AcDbText*>(&object)) {
            compareText(where, *text, dynamic_cast<const AcDbText&>(*other));
        } else if (const auto* dictionary = dynamic_cast<const AcDbDictionary*>(&object)) {
            compareDictionary(where, *dictionary, dynamic_cast<const AcDbDictionary&>(*other));
        } else if (const auto* xrecord = dynamic_cast<const AcDbXrecord*>(&object)) {
            // The vectors are equal when they have the same length and equal nodes in the same
            // order, so reordered data counts as a difference.
            if (!(chainOf(*xrecord) == chainOf(dynamic_cast<const AcDbXrecord&>(*other)))) {
                differ(where, "chains differ");
            }
        } else if (const auto* record = dynamic_cast<const AcDbBlockTableRecord*>(&object)) {
            std::string a;
            std::string b;
            record->getName(a);
            dynamic_cast<const AcDbBlockTableRecord&>(*other).getName(b);
            if (a != b) {
                differ(where, "block names differ");
            }
        } else if (const auto* foreign = dynamic_cast<const ForeignObject*>(&object)) {
            const auto& otherForeign = dynamic_cast<const ForeignObject&>(*other);
            if (foreign->typeName() != otherForeign.typeName() ||
                foreign->tags() != otherForeign.tags()) {
                differ(where, "foreign tags differ");
            }
        } else if (const auto* foreignEntity = dynamic_cast<const ForeignEntity*>(&object)) {
            const auto& otherForeign = dynamic_cast<const ForeignEntity&>(*other);
            if (foreignEntity->typeName() != otherForeign.typeName() ||
                foreignEntity->tags() != otherForeign.tags()) {
                differ(where, "foreign tags differ");
            }
        }
    }

    void comparePolyline(const std::string& where, const AcDbPolyline& a, const AcDbPolyline& b) {
        // The loop below indexes both lists by the count of `a`, so unequal counts must end here:
        // with 5 vertices against 4, k = 4 would read past the end of `b`.
        if (a.isClosed() != b.isClosed() || a.vertices().size() != b.vertices().size()) {
            differ(where, "vertex counts or closure differ");
            return;
        }
        for (std::size_t k = 0; k < a.vertices().size(); ++k) {
            const auto& u = a.vertices()[k];
            const auto& v = b.vertices()[k];
            if (!sameReal(u.point.x, v.point.x) || !sameReal(u.point.y, v.point.y) ||
                !sameReal(u.bulge, v.bulge) || !sameReal(u.startWidth, v.startWidth) ||
                !sameReal(u.endWidth, v.endWidth)) {
                // Goes on after a difference, so each vertex that differs gets its own line,
                // counted from 0.
                differ(where, "vertex " + std::to_string(k) + " differs");
            }
        }
    }

    void compareText(const std::string& where, const AcDbText& a, const AcDbText& b) {
        const auto same = [](const AcGePoint3d& p, const AcGePoint3d& q) {
            return sameReal(p.x, q.x) && sameReal(p.y, q.y) && sameReal(p.z, q.z);
        };
        // One side is made a std::string so that the characters are compared, not the two
        // pointers.
        if (std::string(a.textStringConst()) != b.textStringConst()) {
            differ(where, std::string("texts differ: \"") + a.textStringConst() + "\" / \"" +
                              b.textStringConst() + "\"");
        }
        if (!same(a.position(), b.position()) || !same(a.alignmentPoint(), b.alignmentPoint()) ||
            !sameReal(a.height(), b.height()) || !sameReal(a.rotation(), b.rotation()) ||
            a.horizontalMode() != b.horizontalMode() || a.verticalMode() != b.verticalMode()) {
            differ(where, "text placement differs");
        }
        // The style is a link to another object, so it is compared by handle, each id resolved in
        // its own drawing.
        if (handleOf(expected_, a.textStyle()) != handleOf(actual_, b.textStyle())) {
            differ(where, "text styles differ");
        }
    }

    void compareDictionary(const std::string& where, const AcDbDictionary& a,
                           const AcDbDictionary& b) {
        const auto live = [](const DrawingDatabase& d, const AcDbDictionary& dictionary) {
            std::vector<std::pair<std::string, std::string>> entries;
            for (const auto& entry : dictionary.entries()) {
                const AcDbObject* object = d.peek(entry.id);
                if (object == nullptr || !object->isErased()) {
                    entries.emplace_back(entry.name, handleOf(d, entry.id));
                }
            }
            return entries;
        };
        const auto expectedEntries = live(expected_, a);
        auto actualEntries = live(actual_, b);
        // The writer adds the dictionaries every drawing file has to a root that lacks them.
        if ((added_ == AddedEntries::kept ||
             a.objectId() == expected_.namedObjectsDictionaryId()) &&
            actualEntries.size() > expectedEntries.size()) {
            actualEntries.resize(expectedEntries.size());
        }
        if (expectedEntries != actualEntries) {
            differ(where, "dictionary entries differ");
        }
    }

    const DrawingDatabase& expected_;
    const DrawingDatabase& actual_;
    AddedEntries added_;
    std::vector<std::string> found_;
};

}  // namespace

// Compares all members whatever the kind of value. This works because `chainOf` leaves the members
// a node doesn't use at their defaults. The reals are matched by their bits, which a defaulted
// operator would not do.
bool ChainNode::operator==(const ChainNode& other) const {
    return code == other.code && text == other.text && sameReal(values[0], other.values[0]) &&
           sameReal(values[1], other.values[1]) && sameReal(values[2], other.values[2]) &&
           integer == other.integer;
}

std::vector<ChainNode> chainOf(const AcDbXrecord& xrecord) {
    resbuf* head = nullptr;
    xrecord.rbChain(&head);
    const ResbufChain chain(head);
    // The nodes hold copies of texts and numbers, so the result stays valid after the list is
    // gone. A null head gives an empty vector.
    std::vector<ChainNode> nodes;
    for (const resbuf* node = chain.get(); node != nullptr; node = node->rbnext) {
        ChainNode copy;
        copy.code = node->restype;
        // The value is a union, and the group code alone tells which member was set. Equal codes
        // therefore mean equal kinds, and a node need not record its kind.
        switch (acdbGroupCodeValueKind(node->restype)) {
            case AcDbValueKind::text:
            case AcDbValueKind::handle:
                copy.text = node->resval.rstring;
                break;
            case AcDbValueKind::point:
                // Copies all three coordinates without changing a bit, as the comparison by bits
                // needs.
                std::memcpy(copy.values, node->resval.rpoint, sizeof copy.values);
                break;
            case AcDbValueKind::real:
                copy.values[0] = node->resval.rreal;
                break;
            case AcDbValueKind::int16:
            case AcDbValueKind::boolean:
                // Integers of each width are widened into the same member, so one comparison
                // serves them all.
                copy.integer = node->resval.rint;
                break;
            case AcDbValueKind::int32:
                copy.integer = node->resval.rlong;
                break;
            case AcDbValueKind::int64:
                copy.integer = node->resval.mnInt64;
                break;
            case AcDbValueKind::unknown:
                // Only the code is kept for such a node, so two of them compare equal when their
                // codes do.
                break;
        }
        nodes.push_back(copy);
    }
    return nodes;
}

std::vector<std::string> differences(const DrawingDatabase& expected, const DrawingDatabase& actual,
                                     AddedEntries added) {
    return Comparison(expected, actual, added).run();
}

}  // namespace fennimar::testing
