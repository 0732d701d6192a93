/*
 * Turns the tags of a TEXT into TextValues and back, and carries those to and from AcDbText.
 * Angles are degrees in the file and radians in the values, and most of the care here goes into
 * getting the file's degrees back. The record has the AcDbText marker twice, and one TextTagReader
 * takes the tags under both. The writer leaves out values that are zero or empty, and parseText
 * marks as a template a record whose tags would not come back the same for the cases it checks.
 */
#include "dxf/text_entity.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace fennimar::dxf {

double radiansFromDegrees(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// Gives the short form only if it leads back to exactly the same radians; otherwise the plain
// product. NaN equals nothing, so it comes back as NaN.
double degreesFromRadians(double radians) {
    const double degrees = radians * 180.0 / std::numbers::pi;
    // The product is a few units in the last place off the degrees the radians were made from;
    // those degrees, when short, are the nearest short number that gives the same radians.
    std::array<char, 32> text{};
    // Twelve significant digits drop the error at the end of the product: 29.999999999999996
    // prints as 30. With sign, point and exponent they fit well within the 32 characters.
    const auto written = std::to_chars(text.data(), text.data() + text.size(), degrees,
                                       std::chars_format::general, 12);
    double shortDegrees = degrees;
    // The comparison is exact on purpose. An angle that needs more than twelve digits fails it,
    // where a tolerance would quietly round it.
    if (written.ec == std::errc() &&
        std::from_chars(text.data(), written.ptr, shortDegrees).ec == std::errc() &&
        radiansFromDegrees(shortDegrees) == radians) {
        return shortDegrees;
    }
    return degrees;
}

namespace {

using namespace std::string_view_literals;

constexpr int kPositionCode = 10;
constexpr int kAlignmentCode = 11;
constexpr int kHeightCode = 40;
constexpr int kTextCode = 1;
constexpr int kRotationCode = 50;
constexpr int kStyleCode = 7;
constexpr int kHorizontalModeCode = 72;
constexpr int kVerticalModeCode = 73;

// Reads the tags of the AcDbText subclasses, once each.
class TextTagReader {
  public:
    explicit TextTagReader(TextValues& values) : values_(values) {}

    int take(RecordReader& reader, std::size_t k) {
        const DxfTag& tag = reader.tags()[k];
        switch (tag.code) {
            case kPositionCode:
                return readOnce(sawPosition_,
                                [&] { return reader.readPoint(k, true, values_.position); });
            case kAlignmentCode:
                return readOnce(sawAlignment_,
                                [&] { return reader.readPoint(k, true, values_.alignment); });
            case kHeightCode:
                return readOnce(sawHeight_, [&] { return takeHeight(reader, tag); });
            case kTextCode:
                return readOnce(sawText_, [&] {
                    values_.text = reader.readText(tag);
                    // newText hands the text on as a C string, which would end at the first NUL
                    // and lose the rest.
                    beyond_ = beyond_ || values_.text.find('\0') != std::string::npos;
                    return 1;
                });
            case kRotationCode:
                return readOnce(sawRotation_, [&] { return takeRotation(reader, tag); });
            case kStyleCode:
                return readOnce(sawStyle_, [&] { return takeStyle(reader, tag); });
            case kHorizontalModeCode:
                return readOnce(sawHorizontal_, [&] {
                    // The last mode of each enumeration is the upper limit that takeMode checks
                    // against.
                    return takeMode(reader, tag, AcDb::kTextFit, values_.horizontalMode);
                });
            case kVerticalModeCode:
                return readOnce(sawVertical_, [&] {
                    return takeMode(reader, tag, AcDb::kTextTop, values_.verticalMode);
                });
            default:
                return RecordReader::kKept;
        }
    }

    // A height or rotation that is not finite, a negative height, a mode out of range, a NUL
    // in the text, or a text without its position, height or text.
    [[nodiscard]] bool beyondModel() const {
        // Position, height and text have no default that could stand in for a missing tag, so all
        // three must have been seen. Ask only after the last tag has been taken.
        return beyond_ || !sawPosition_ || !sawHeight_ || !sawText_;
    }
    // Whether the alignment point stands where writing the values would put it.
    [[nodiscard]] bool alignmentAsWritten() const {
        // The same condition as in writeText; the two must change together. With both modes 0 and
        // a point at 0,0,0 the writer puts out no alignment, so a file that gives one there does
        // not match. The vertical mode may come after the point, so this too is asked at the end.
        const bool written = values_.horizontalMode != 0 || values_.verticalMode != 0 ||
                             values_.alignment != Point3{};
        return sawAlignment_ == written;
    }

  private:
    int takeHeight(RecordReader& reader, const DxfTag& tag) {
        if (!reader.readReal(tag, values_.height)) {
            return RecordReader::kRefused;
        }
        // NaN is not below 0, so the sign test alone would let it through.
        beyond_ = beyond_ || !std::isfinite(values_.height) || values_.height < 0.0;
        return 1;
    }

    int takeRotation(RecordReader& reader, const DxfTag& tag) {
        double degrees = 0.0;
        if (!reader.readReal(tag, degrees)) {
            return RecordReader::kRefused;
        }
        beyond_ = beyond_ || !std::isfinite(degrees);
        values_.rotation = radiansFromDegrees(degrees);
        // Degrees that the radians would not give back are kept as they stand.
        if (degreesFromRadians(values_.rotation) != degrees) {
            reader.markTemplate();
        }
        return 1;
    }

    int takeStyle(RecordReader& reader, const DxfTag& tag) {
        std::string name = reader.readText(tag);
        const auto& known = reader.context().styleKnown;
        // A style the drawing does not know, or no way to ask, leaves styleName empty. The writer
        // then puts out no style of its own, and the file's tag stays among the kept ones.
        if (known == nullptr || !known(name)) {
            return RecordReader::kKept;
        }
        values_.styleName = std::move(name);
        return 1;
    }

    int takeMode(RecordReader& reader, const DxfTag& tag, std::int64_t last, int& mode) {
        std::int64_t read = 0;
        if (!reader.readInteger(tag, read)) {
            return RecordReader::kRefused;
        }
        // Vertical modes run from 0 to 3, so 4 is beyond the model. The narrowing below can spoil
        // only a number that has failed this test, and parseText does not give such a record out
        // as modelled.
        beyond_ = beyond_ || read < 0 || read > last;
        mode = static_cast<int>(read);
        return 1;
    }

    TextValues& values_;
    bool beyond_ = false;
    bool sawPosition_ = false;
    bool sawAlignment_ = false;
    bool sawHeight_ = false;
    bool sawText_ = false;
    bool sawRotation_ = false;
    bool sawStyle_ = false;
    bool sawHorizontal_ = false;
    bool sawVertical_ = false;
};

}  // namespace

ParseOutcome parseText(std::span<const DxfTag> tags, ParseContext& context,
                       ParsedRecord<TextValues>& parsed) {
    RecordReader reader(tags, context, parsed);
    if (!reader.readHead(OwnerReactor::no)) {
        return reader.stopped();
    }
    EntityTagReader entity(parsed.values.entity);
    TextTagReader text(parsed.values);
    // Both AcDbText parts come to the same reader, so its marks hold across the two: a code counts
    // as seen in the second part if the first had it.
    const bool read = reader.readSubclasses([&](std::string_view subclass, std::size_t k) {
        if (subclass == "AcDbEntity"sv) {
            return entity.take(reader, k);
        }
        return subclass == "AcDbText"sv ? text.take(reader, k) : RecordReader::kKept;
    });
    if (!read) {
        return reader.stopped();
    }
    if (entity.beyondModel() || text.beyondModel() ||
        !reader.subclassesBeginWith({"AcDbEntity", "AcDbText"})) {
        return ParseOutcome::notModelled;
    }
    // The writer puts out the AcDbText marker twice. A record with only one passes the test above
    // and is modelled, but would not come back as it stood, so it is marked.
    if (!reader.subclassesAre({"AcDbEntity", "AcDbText", "AcDbText"}) || !entity.sawLayer() ||
        !text.alignmentAsWritten()) {
        reader.markTemplate();
    }
    return ParseOutcome::modelled;
}

void writeText(DxfTagWriter& writer, const WriteHead& head, bool paperSpace,
               const TextValues& values) {
    SubclassMerger merger(head.unmodelled);
    writeHead(writer, "TEXT", head, OwnerReactor::no);
    writeEntitySubclass(writer, merger, paperSpace, values.entity);
    writer.raw(codes::kSubclass, "AcDbText");
    writer.point(kPositionCode, values.position[0], values.position[1], values.position[2]);
    writer.real(kHeightCode, values.height);
    writer.text(kTextCode, values.text);
    // No rotation is written for 0, the value a text without the tag has.
    if (values.rotation != 0.0) {
        writer.real(kRotationCode, degreesFromRadians(values.rotation));
    }
    if (!values.styleName.empty()) {
        writer.text(kStyleCode, values.styleName);
    }
    if (values.horizontalMode != 0) {
        writer.integer(kHorizontalModeCode, values.horizontalMode);
    }
    // Either mode calls for the point, even one at 0,0,0, and so does a point elsewhere with both
    // modes 0, which would otherwise be lost.
    if (values.horizontalMode != 0 || values.verticalMode != 0 || values.alignment != Point3{}) {
        writer.point(kAlignmentCode, values.alignment[0], values.alignment[1], values.alignment[2]);
    }
    // The merger is called once for each AcDbText marker, after the modelled tags of that part and
    // before the next marker.
    merger.write(writer, "AcDbText");
    writer.raw(codes::kSubclass, "AcDbText");
    // The vertical mode belongs under the second marker, unlike the horizontal one, which stands
    // under the first.
    if (values.verticalMode != 0) {
        writer.integer(kVerticalModeCode, values.verticalMode);
    }
    merger.write(writer, "AcDbText");
    merger.finish(writer);
}

// The style comes as an id: values.styleName is not looked at here, so the caller must have found
// the style for it.
std::unique_ptr<AcDbText> newText(const TextValues& values, AcDbObjectId style) {
    const auto point = [](const Point3& p) { return AcGePoint3d(p[0], p[1], p[2]); };
    auto text = std::make_unique<AcDbText>(point(values.position), values.text.c_str(), style,
                                           values.height, values.rotation);
    // The casts check nothing; they rely on modes within the range takeMode allows. The modes are
    // set before the alignment point because they decide whether that point counts.
    text->setHorizontalMode(static_cast<AcDb::TextHorzMode>(values.horizontalMode));
    text->setVerticalMode(static_cast<AcDb::TextVertMode>(values.verticalMode));
    text->setAlignmentPoint(point(values.alignment));
    setEntityValues(*text, values.entity);
    return text;
}

// The style's name is handed in, as newText is handed its id. The rotation stays in radians and
// becomes degrees only in writeText.
TextValues textValuesOf(const AcDbText& text, std::string_view styleName) {
    TextValues values;
    values.entity = entityValuesOf(text);
    const AcGePoint3d position = text.position();
    const AcGePoint3d alignment = text.alignmentPoint();
    values.position = {position.x, position.y, position.z};
    values.alignment = {alignment.x, alignment.y, alignment.z};
    values.text = text.textStringConst();
    values.styleName = styleName;
    values.height = text.height();
    values.rotation = text.rotation();
    values.horizontalMode = text.horizontalMode();
    values.verticalMode = text.verticalMode();
    return values;
}

}  // namespace fennimar::dxf
