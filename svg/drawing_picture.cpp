#include "svg/drawing_picture.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "drawing/drawing_database.h"
#include "drawing/foreign_content.h"
#include "drawing/text_extents.h"

namespace fennimar {
namespace {

std::string upperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

std::optional<double> realOf(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The first value of a group code among a foreign entity's tags.
std::optional<double> tagReal(const RawTags& tags, int code) {
    const auto tag =
        std::find_if(tags.begin(), tags.end(), [code](const RawTag& t) { return t.code == code; });
    return tag == tags.end() ? std::nullopt : realOf(tag->value);
}

// Layer name (upper case, as layer names compare without case) → colour index, from the LAYER
// records a drawing file brought along.
using LayerColours = std::map<std::string, int, std::less<>>;

// Adds the layers of a run of tags holding whole records ("0 LAYER" ... up to the next 0 tag).
void addLayerRecords(const RawTags& tags, LayerColours& colours) {
    std::string name;  // empty until the record names its layer
    double colour = 0.0;
    bool hasColour = false;
    bool inLayer = false;
    const auto finish = [&] {
        if (inLayer && !name.empty() && hasColour) {
            // A negative colour marks a layer that is off; it keeps its colour.
            colours.emplace(name, static_cast<int>(std::fabs(colour)));
        }
        name.clear();
        hasColour = false;
    };
    for (const RawTag& tag : tags) {
        if (tag.code == 0) {
            finish();
            inLayer = upperCase(tag.value) == "LAYER";
        } else if (inLayer && tag.code == 2 && name.empty()) {
            name = upperCase(tag.value);
        } else if (inLayer && tag.code == 62 && !hasColour) {
            if (const std::optional<double> value = realOf(tag.value)) {
                colour = *value;
                hasColour = true;
            }
        }
    }
    finish();
}

// The layers a drawing file brought along, as kept records or within kept sections.
LayerColours layerColours(const DrawingDatabase& drawing) {
    LayerColours colours;
    for (const AcDbObjectId id : drawing.objectsInCreationOrder()) {
        const auto* object = drawing.peekAs<ForeignObject>(id);
        if (object == nullptr || object->isErased() || upperCase(object->typeName()) != "LAYER") {
            continue;
        }
        RawTags record{{0, "LAYER"}};
        record.insert(record.end(), object->tags().begin(), object->tags().end());
        addLayerRecords(record, colours);
    }
    for (const auto& [section, tags] : drawing.preservedSections()) {
        addLayerRecords(tags, colours);
    }
    return colours;
}

Rgb colourOf(const AcDbEntity& entity, const LayerColours& layers) {
    const int index = entity.colorIndex();
    if (index == AcDb::kColorByLayer) {
        const auto layer = layers.find(upperCase(entity.layer()));
        return layer == layers.end() ? kBlack : aciColour(layer->second);
    }
    return aciColour(index);
}

void addForeign(const ForeignEntity& entity, Rgb colour, Scene& scene) {
    const std::string type = upperCase(entity.typeName());
    const RawTags& tags = entity.tags();
    if (type == "LINE") {
        const auto x1 = tagReal(tags, 10);
        const auto y1 = tagReal(tags, 20);
        const auto x2 = tagReal(tags, 11);
        const auto y2 = tagReal(tags, 21);
        if (x1 && y1 && x2 && y2) {
            scene.polylines.push_back({{{*x1, *y1}, {*x2, *y2}}, false, colour});
        }
    } else if (type == "CIRCLE") {
        const auto x = tagReal(tags, 10);
        const auto y = tagReal(tags, 20);
        const auto radius = tagReal(tags, 40);
        if (x && y && radius && *radius > 0.0) {
            scene.circles.push_back({{*x, *y}, *radius, colour});
        }
    }
}

}  // namespace

Scene sceneOfDrawing(const DrawingDatabase& drawing) {
    const LayerColours layers = layerColours(drawing);
    Scene scene;
    drawing.forEachEntity(drawing.modelSpaceId(), [&](const AcDbEntity& entity) {
        const Rgb colour = colourOf(entity, layers);
        if (const auto* polyline = dynamic_cast<const AcDbPolyline*>(&entity)) {
            ScenePolyline drawn{{}, polyline->isClosed(), colour};
            for (const AcDbPolyline::Vertex& vertex : polyline->vertices()) {
                drawn.points.push_back(vertex.point);
            }
            scene.polylines.push_back(std::move(drawn));
        } else if (const auto* text = dynamic_cast<const AcDbText*>(&entity)) {
            const TextBox box = layOutText(*text);
            const AcGePoint3d start = box.baselineStart();
            scene.texts.push_back({text->textStringConst(),
                                   {start.x, start.y},
                                   box.top - box.bottom,
                                   box.right - box.left,
                                   box.rotation,
                                   colour});
        } else if (const auto* foreign = dynamic_cast<const ForeignEntity*>(&entity)) {
            addForeign(*foreign, colour, scene);
        }
    });
    return scene;
}

std::string svgOfDrawing(const DrawingDatabase& drawing) {
    return renderSvg(sceneOfDrawing(drawing));
}

Result<void> writeSvgFile(const DrawingDatabase& drawing, const std::filesystem::path& path) {
    const std::string svg = svgOfDrawing(drawing);
    const std::string shown = path.string();
    const auto failure = [&](const std::string& reason) {
        return Failure{"Cannot write the picture " + shown + ": " + reason};
    };
    if (path.empty()) {
        return Failure{"Cannot write the picture: no file name."};
    }
    std::error_code code;
    if (std::filesystem::is_directory(path, code)) {
        return failure("it is a folder");
    }
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        return failure(std::strerror(errno));
    }
    std::FILE* file = fdopen(descriptor, "wb");
    if (file == nullptr) {
        const std::string reason = std::strerror(errno);
        close(descriptor);
        std::remove(temporary.c_str());
        return failure(reason);
    }
    const bool written = std::fwrite(svg.data(), 1, svg.size(), file) == svg.size();
    const int writeError = errno;
    const bool flushed = std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    const int flushError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !flushed || !closed) {
        std::remove(temporary.c_str());
        return failure(std::strerror(!written ? writeError : flushError));
    }
    // mkstemp makes the file readable by its owner only; a picture is for everyone to read.
    std::filesystem::permissions(
        temporary,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
            std::filesystem::perms::group_read | std::filesystem::perms::others_read,
        code);
    if (std::rename(temporary.c_str(), shown.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        std::remove(temporary.c_str());
        return failure(reason);
    }
    return {};
}

}  // namespace fennimar
