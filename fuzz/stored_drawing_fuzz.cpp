// The record readers and the commands that work from a stored design ("Sagtable", "Poleload",
// "SpanData", and "Clearance" over a ground line added far below) on damaged drawings. The first
// byte chooses how the drawing is made:
//   even: the rest is a drawing file, read by the DXF reader;
//   odd:  the rest is a program of changes to a line designed by the Sag command (values, group
//         codes and order of record nodes, dictionary entries, extension dictionaries, erased
//         objects), as a drawing damaged by another program would have them; with the byte's
//         second bit set, to the same line designed for the weather by Sagtension (whose records
//         Clearance and Poleload read too).
// Then each of up to two cables is picked for each command, and the readers run on them.
// Nothing may crash or hang, no object may stay open, and the drawing must still save and read;
// UNDO of every command must give back the drawing as it was written before them.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dxf/dxf_reader.h"
#include "dxf/dxf_writer.h"
#include "fuzz/fuzz_host.h"
#include "host/acdb.h"
#include "host/adsdef.h"
#include "records/cable_handle.h"
#include "records/record_names.h"
#include "records/span_data_record.h"
#include "records/span_link_record.h"
#include "records/span_result_record.h"
#include "records/stored_span.h"

namespace {

using fennimar::DrawingDatabase;
using fennimar::fuzz::fail;
using fennimar::fuzz::fuzzHost;

constexpr const char* kTarget = "stored_drawing_fuzz";
constexpr std::size_t kMaxChanges = 64;
constexpr std::size_t kMaxPickedCables = 2;

// The fuzz bytes, taken from the front; zeros once they are used up.
class Bytes {
  public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    [[nodiscard]] bool empty() const { return position_ >= size_; }
    std::uint8_t byte() { return empty() ? 0 : data_[position_++]; }
    std::uint16_t word() {
        const std::uint16_t low = byte();
        return static_cast<std::uint16_t>(low | (byte() << 8));
    }
    std::size_t index(std::size_t count) { return count == 0 ? 0 : word() % count; }
    double real() {
        static constexpr std::array<double, 12> kTelling = {
            0.0,
            -0.0,
            -1.0,
            -300.0,
            1e308,
            -1e308,
            5e-324,
            1e-300,
            200.0,
            32767.0,
            std::numeric_limits<double>::quiet_NaN(),
            std::numeric_limits<double>::infinity()};
        const std::uint8_t choice = byte();
        if (choice < 128) {
            return kTelling.at(choice % kTelling.size());
        }
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) {
            bits = (bits << 8) | byte();
        }
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    std::string text(std::size_t maxLength) {
        const std::size_t length = byte() % (maxLength + 1);
        std::string result;
        for (std::size_t i = 0; i < length && !empty(); ++i) {
            result.push_back(static_cast<char>(byte()));
        }
        return result;
    }
    [[nodiscard]] std::string_view rest() const {
        // libFuzzer hands bytes; the reader reads them as text.
        return {reinterpret_cast<const char*>(data_) + position_,  // NOLINT
                size_ - position_};
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

// A line of four poles designed by the Sag command with the control span in the middle (three
// sag-table rows), and its pole loads, as a drawing file.
const std::string& designedDrawing() {
    static const std::string text = [] {
        fennimar::fuzz::FuzzHost& host = fuzzHost();
        host.useDrawing(nullptr);
        host.run({"Sag", "sagTableHighTemperature=68", "OK", "1,2", "2.5,2.2", "4,1.9", "5.5,2.1",
                  "X", "2.5,2.2", "4,1.9", "Poleload", "1,2"});
        auto written = fennimar::writeDxf(host.host().drawing());
        if (!written) {
            fail(kTarget, "the designed drawing cannot be written", written.error());
        }
        return std::move(written).value();
    }();
    return text;
}

// The same line designed for the weather (Drake, NESC heavy), with its pole loads.
const std::string& weatherDesignedDrawing() {
    static const std::string text = [] {
        fennimar::fuzz::FuzzHost& host = fuzzHost();
        host.useDrawing(nullptr);
        host.run({"Sagtension", "", "Drake", "Heavy", "Points", "", "", "", "1,2", "2.5,2.2",
                  "4,1.9", "5.5,2.1", "X", "Poleload", "1,2"});
        auto written = fennimar::writeDxf(host.host().drawing());
        if (!written) {
            fail(kTarget, "the drawing designed for the weather cannot be written",
                 written.error());
        }
        return std::move(written).value();
    }();
    return text;
}

template <class T>
std::vector<AcDbObjectId> objectsOf(const DrawingDatabase& drawing) {
    std::vector<AcDbObjectId> ids;
    const std::vector<AcDbObjectId>& all = drawing.objectsInCreationOrder();
    std::copy_if(all.begin(), all.end(), std::back_inserter(ids),
                 [&drawing](AcDbObjectId id) { return drawing.peekAs<T>(id) != nullptr; });
    return ids;
}

// The nodes of a chain taken apart, each freed with the object.
struct Nodes {
    std::vector<resbuf*> nodes;
    Nodes() = default;
    Nodes(const Nodes&) = delete;
    Nodes& operator=(const Nodes&) = delete;
    Nodes(Nodes&&) = delete;
    Nodes& operator=(Nodes&&) = delete;
    ~Nodes() {
        for (resbuf* node : nodes) {
            node->rbnext = nullptr;
            acutRelRb(node);
        }
    }
};

resbuf* newNode(Bytes& bytes, short code, const DrawingDatabase& drawing) {
    resbuf* node = acutNewRb(code);
    if (node == nullptr) {
        return nullptr;
    }
    switch (acdbGroupCodeValueKind(code)) {
        case AcDbValueKind::text:
        case AcDbValueKind::handle: {
            std::string value;
            if (bytes.byte() % 2 == 0) {
                const auto& ids = drawing.objectsInCreationOrder();
                value = ids.empty() ? "" : drawing.handleOf(ids[bytes.index(ids.size())]).text();
            } else {
                value = bytes.text(24);
            }
            delete[] node->resval.rstring;
            node->resval.rstring = new char[value.size() + 1];
            std::memcpy(node->resval.rstring, value.c_str(), value.size() + 1);
            break;
        }
        case AcDbValueKind::point:
            node->resval.rpoint[0] = bytes.real();
            node->resval.rpoint[1] = bytes.real();
            node->resval.rpoint[2] = bytes.real();
            break;
        case AcDbValueKind::real:
            node->resval.rreal = bytes.real();
            break;
        case AcDbValueKind::int16:
            node->resval.rint = static_cast<short>(bytes.word());
            break;
        default:
            node->resval.mnInt64 = static_cast<std::int64_t>(bytes.word()) - 32768;
            break;
    }
    return node;
}

short groupCode(Bytes& bytes) {
    static constexpr std::array<short, 12> kCodes = {5,  10, 140, 170, 1,    40,
                                                     70, 90, 330, 290, 1071, 160};
    return kCodes.at(bytes.byte() % kCodes.size());
}

// Changes one xrecord's chain.
void changeChain(Bytes& bytes, DrawingDatabase& drawing, AcDbObjectId xrecordId, int kind) {
    const auto* xrecord = drawing.peekAs<AcDbXrecord>(xrecordId);
    resbuf* head = nullptr;
    if (xrecord == nullptr || xrecord->rbChain(&head) != Acad::eOk || head == nullptr) {
        acutRelRb(head);
        return;
    }
    Nodes chain;
    for (resbuf* node = head; node != nullptr;) {
        resbuf* const next = node->rbnext;
        node->rbnext = nullptr;
        chain.nodes.push_back(node);
        node = next;
    }
    const std::size_t at = bytes.index(chain.nodes.size());
    switch (kind) {
        case 0:  // a new value of the node's own kind
            if (resbuf* node = newNode(bytes, chain.nodes[at]->restype, drawing)) {
                acutRelRb(chain.nodes[at]);
                chain.nodes[at] = node;
            }
            break;
        case 1:  // another group code
            if (resbuf* node = newNode(bytes, groupCode(bytes), drawing)) {
                acutRelRb(chain.nodes[at]);
                chain.nodes[at] = node;
            }
            break;
        case 2:  // a node less
            acutRelRb(chain.nodes[at]);
            chain.nodes.erase(chain.nodes.begin() + static_cast<std::ptrdiff_t>(at));
            break;
        case 3:  // a node more
            if (resbuf* node = newNode(bytes, groupCode(bytes), drawing)) {
                chain.nodes.insert(chain.nodes.begin() + static_cast<std::ptrdiff_t>(at), node);
            }
            break;
        default:  // the chain cut short
            for (std::size_t i = at + 1; i < chain.nodes.size(); ++i) {
                acutRelRb(chain.nodes[i]);
            }
            chain.nodes.resize(at + 1);
            break;
    }
    if (chain.nodes.empty()) {
        return;
    }
    for (std::size_t i = 0; i + 1 < chain.nodes.size(); ++i) {
        chain.nodes[i]->rbnext = chain.nodes[i + 1];
    }
    AcDbObject* object = nullptr;
    if (drawing.open(object, xrecordId, AcDb::kForWrite, true) == Acad::eOk) {
        if (auto* writable = dynamic_cast<AcDbXrecord*>(object)) {
            writable->setFromRbChain(*chain.nodes.front());
        }
        object->close();
    }
    for (resbuf* node : chain.nodes) {
        node->rbnext = nullptr;
    }
}

std::string entryName(Bytes& bytes) {
    const int number = bytes.byte() % 14;
    switch (bytes.byte() % 4) {
        case 0:
            return std::string(fennimar::kSpanDataEntryName);
        case 1:
            return fennimar::spanResultEntryName(number);
        case 2:
            return fennimar::spanLinkEntryName(number);
        default:
            return bytes.text(20);
    }
}

void changeDrawing(Bytes& bytes, DrawingDatabase& drawing) {
    for (std::size_t change = 0; change < kMaxChanges && !bytes.empty(); ++change) {
        const std::vector<AcDbObjectId> xrecords = objectsOf<AcDbXrecord>(drawing);
        const std::vector<AcDbObjectId> dictionaries = objectsOf<AcDbDictionary>(drawing);
        const std::vector<AcDbObjectId> entities = objectsOf<AcDbEntity>(drawing);
        const std::vector<AcDbObjectId>& all = drawing.objectsInCreationOrder();
        const auto any = [&](const std::vector<AcDbObjectId>& ids) {
            return ids.empty() ? AcDbObjectId::kNull : ids[bytes.index(ids.size())];
        };
        const std::uint8_t kind = bytes.byte() % 10;
        switch (kind) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
                changeChain(bytes, drawing, any(xrecords), kind);
                break;
            case 5:
                drawing.setErased(any(all), bytes.byte() % 4 != 0);
                break;
            case 6: {
                // Another object (or one to come, or none) as an entity's extension dictionary.
                const std::uint8_t choice = bytes.byte() % 3;
                const AcDbObjectId dictionary =
                    choice == 0   ? any(all)
                    : choice == 1 ? drawing.findOrReserveHandle(AcDbHandle(0xF000U + bytes.byte()))
                                  : AcDbObjectId::kNull;
                drawing.setExtensionDictionary(any(entities), dictionary);
                break;
            }
            case 7:
                drawing.addDictionaryEntry(any(dictionaries), entryName(bytes), any(all));
                break;
            case 8: {
                AcDbObject* object = nullptr;
                if (drawing.open(object, any(dictionaries), AcDb::kForWrite) == Acad::eOk) {
                    if (auto* dictionary = dynamic_cast<AcDbDictionary*>(object)) {
                        dictionary->remove(entryName(bytes).c_str());
                    }
                    object->close();
                }
                break;
            }
            default:
                drawing.setOwner(any(entities), any(all));
                break;
        }
    }
}

std::string pointText(const AcGePoint2d& point) {
    std::array<char, 80> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.17g,%.17g", point.x, point.y);
    return buffer.data();
}

// The cables (polylines of model or paper space) to pick, with a point on each.
std::vector<std::pair<AcDbObjectId, AcGePoint2d>> cablesToPick(const DrawingDatabase& drawing) {
    std::vector<std::pair<AcDbObjectId, AcGePoint2d>> cables;
    for (const AcDbObjectId space : {drawing.modelSpaceId(), drawing.paperSpaceId()}) {
        drawing.forEachEntity(space, [&](const AcDbEntity& entity) {
            const auto* polyline = dynamic_cast<const AcDbPolyline*>(&entity);
            if (polyline == nullptr || polyline->vertices().empty() ||
                cables.size() >= kMaxPickedCables) {
                return;
            }
            const AcGePoint2d point = polyline->vertices().front().point;
            if (std::isfinite(point.x) && std::isfinite(point.y)) {
                cables.emplace_back(entity.objectId(), point);
            }
        });
    }
    return cables;
}

// Every reader on the cable; their values are not checked, only that they end and close.
void readEverything(AcDbObjectId cable) {
    const CatenarySpan span = fennimar::spanFromStoredCable(cable);
    for (const char* key : {"catenaryStartXY", "cableTemperature", "cableTension",
                            "strControlSpanHandle", "noConductors"}) {
        static_cast<void>(fennimar::readSpanDataInt(span, key));
        static_cast<void>(fennimar::readSpanDataReal(span, key));
        static_cast<void>(fennimar::readSpanDataPoint(span, key));
        static_cast<void>(fennimar::readSpanDataText(span, key));
    }
    for (int k = 0; k <= 3; ++k) {
        static_cast<void>(fennimar::readSpanResultInt(span, k, "cableTemperature"));
        static_cast<void>(fennimar::readSpanResultReal(span, k, "spanSag"));
        if (const auto link = fennimar::readSpanLink(span, fennimar::spanLinkEntryName(k))) {
            static_cast<void>(fennimar::findCableByHandle(*link));
        }
    }
    static_cast<void>(
        fennimar::findCableByHandle(fennimar::readSpanDataText(span, "strControlSpanHandle")));
}

// The drawing an input describes; nothing when it describes none.
std::unique_ptr<DrawingDatabase> drawingOf(const std::uint8_t* data, std::size_t size) {
    Bytes bytes(data, size);
    const std::uint8_t choice = bytes.byte();
    const bool fromFile = choice % 2 == 0;
    const bool forTheWeather = (choice & 2U) != 0;
    auto read = fennimar::readDxf(fromFile        ? bytes.rest()
                                  : forTheWeather ? weatherDesignedDrawing()
                                                  : designedDrawing());
    if (!read && !fromFile) {
        fail(kTarget, "the designed drawing cannot be read", read.error());
    }
    if (!read) {
        return nullptr;  // a file the reader refuses
    }
    if (!fromFile) {
        changeDrawing(bytes, **read);
    }
    return std::move(read).value();
}

// Whether the drawing saves, and what it saves reads again.
bool roundTrips(const DrawingDatabase& drawing, std::string& error) {
    const auto written = fennimar::writeDxf(drawing);
    if (!written) {
        error = "the drawing cannot be saved: " + written.error();
        return false;
    }
    const auto read = fennimar::readDxf(*written);
    if (!read) {
        error = read.error();
        return false;
    }
    return true;
}

// A flat ground far below anything the commands draw, and the point that picks it.
constexpr double kGroundY = -1.0e7;
constexpr double kGroundReach = 1.0e7;
const char* const kGroundPick = "0,-10000000";

void addGround(DrawingDatabase& drawing) {
    AcDbBlockTable* table = nullptr;
    if (drawing.getBlockTable(table, AcDb::kForRead) != Acad::eOk) {
        return;
    }
    AcDbBlockTableRecord* record = nullptr;
    const Acad::ErrorStatus opened = table->getAt(ACDB_MODEL_SPACE, record, AcDb::kForWrite);
    table->close();
    if (opened != Acad::eOk) {
        return;
    }
    auto* ground = new AcDbPolyline(2);
    ground->addVertexAt(0, AcGePoint2d(-kGroundReach, kGroundY));
    ground->addVertexAt(1, AcGePoint2d(kGroundReach, kGroundY));
    AcDbObjectId id;
    if (record->appendAcDbEntity(id, ground) == Acad::eOk) {
        ground->close();
    } else {
        delete ground;
    }
    record->close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::unique_ptr<DrawingDatabase> drawing = drawingOf(data, size);
    if (!drawing) {
        return 0;
    }
    fennimar::fuzz::FuzzHost& host = fuzzHost();
    const auto cables = cablesToPick(*drawing);
    addGround(*drawing);
    host.useDrawing(std::move(drawing));
    const fennimar::Result<std::string> written = writeDxf(host.host().drawing());
    std::vector<std::string> lines;
    for (const auto& [cable, point] : cables) {
        readEverything(cable);
        if (!host.host().drawing().openObjects().empty()) {
            fail(kTarget, "a reader left an object open");
        }
        for (const char* command : {"Sagtable", "Poleload", "SpanData"}) {
            lines.emplace_back(command);
            lines.push_back(pointText(point));
        }
        lines.emplace_back("OK");
    }
    // Clearance solves every span of a set anew from its records: last, as a refused pick
    // leaves its other lines to the command line.
    for (const auto& [cable, point] : cables) {
        lines.insert(lines.end(), {"Clearance", pointText(point), kGroundPick, "", ""});
    }
    host.run(std::move(lines));

    // The changes may damage a drawing so that it cannot be saved, or not read once saved (as no
    // drawing file that was read could be), and it may stay so; but the commands may not make a
    // drawing that saved and read again one that does not.
    std::string error;
    if (!roundTrips(host.host().drawing(), error)) {
        std::string before;
        if (roundTrips(*drawingOf(data, size), before)) {
            fail(kTarget, "the commands left a drawing that does not save and read again",
                 error + "\n" + host.host().transcript().text());
        }
    }

    DrawingDatabase& worked = host.host().drawing();
    worked.undo(worked.undoSteps());
    if (written) {
        const fennimar::Result<std::string> again = writeDxf(worked);
        if (!again || again.value() != written.value()) {
            fail(kTarget, "UNDO of the commands did not give back the drawing of before them",
                 host.host().transcript().text());
        }
    }
    return 0;
}
