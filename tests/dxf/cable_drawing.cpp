/*
 * Fills a drawing database with repeatable cables, records and labels and hands back the handles
 * by which the tests find them. An entity is created, appended to its space, asked for its handle
 * and then closed; a cable gets its records only after that, because storing one opens the cable
 * again. Records go into an extension dictionary that is made at the first of them. The link
 * records hold the handles of the cables and so come last. Failures to open, append or build the
 * span data are thrown, which ends the test that asked.
 */
#include "tests/dxf/cable_drawing.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "host/acutbuildlist.h"

namespace fennimar::testing {

namespace {

// Opens an object as the kind asked for or throws, so the result is never null. The caller has to
// close it.
template <class T>
T* openAs(DrawingDatabase& drawing, AcDbObjectId id, AcDb::OpenMode mode) {
    AcDbObject* object = nullptr;
    if (drawing.open(object, id, mode) != Acad::eOk || object == nullptr) {
        throw std::runtime_error("cannot open an object");
    }
    auto* typed = dynamic_cast<T*>(object);
    if (typed == nullptr) {
        // The object was opened before its kind was known, so it is closed here; otherwise it
        // would stay open with nobody holding it.
        object->close();
        throw std::runtime_error("the object is of another kind");
    }
    return typed;
}

std::string handleText(const AcDbObject& object) {
    AcDbHandle handle;
    object.getAcDbHandle(handle);
    return handle.text();
}

// Puts the entity into model or paper space and returns its new id. The entity stays open, so the
// caller can still read its handle and change it, and must close it afterwards.
AcDbObjectId append(DrawingDatabase& drawing, AcDbEntity* entity, bool paperSpace) {
    auto* record = openAs<AcDbBlockTableRecord>(
        drawing, paperSpace ? drawing.paperSpaceId() : drawing.modelSpaceId(), AcDb::kForWrite);
    AcDbObjectId id;
    if (record->appendAcDbEntity(id, entity) != Acad::eOk) {
        throw std::runtime_error("cannot append an entity");
    }
    record->close();
    return id;
}

// Stores a chain under a name in the extension dictionary of an object, creating the
// dictionary when needed.
void storeRecord(DrawingDatabase& drawing, AcDbObjectId owner, const std::string& name,
                 const ResbufChain& chain) {
    // Opened for writing because the object may have to be given its dictionary.
    auto* object = openAs<AcDbObject>(drawing, owner, AcDb::kForWrite);
    // Only the first record of an object creates the dictionary; later ones join it under their
    // own names.
    if (object->extensionDictionary().isNull()) {
        object->createExtensionDictionary();
    }
    const AcDbObjectId dictionaryId = object->extensionDictionary();
    // The object is closed as soon as the id is known; the dictionary is a separate object and is
    // opened by that id.
    object->close();
    auto* dictionary = openAs<AcDbDictionary>(drawing, dictionaryId, AcDb::kForWrite);
    auto* xrecord = new AcDbXrecord();
    xrecord->setFromRbChain(*chain);
    AcDbObjectId id;
    dictionary->setAt(name.c_str(), xrecord, id);
    xrecord->close();
    dictionary->close();
}

}  // namespace

std::string addCable(DrawingDatabase& drawing, int index, int vertexCount, int resultCount,
                     const std::string& controlHandle) {
    const double left = 100.0 * index;
    // Cables start 100 apart and span 87.5, 88.5 or 89.5 in turn, so neighbours leave a gap of at
    // least 10.5 and never overlap.
    const double span = 87.5 + index % 3;
    auto* polyline = new AcDbPolyline(2);
    for (int k = 0; k < vertexCount; ++k) {
        // Runs from 0 at the first vertex to 1 at the last. A single vertex would divide zero by
        // zero, hence the case of its own. With three vertices and index 0, x is 0, 43.75 and
        // 87.5.
        const double t = vertexCount == 1 ? 0.0 : static_cast<double>(k) / (vertexCount - 1);
        const double x = left + span * t;
        // A hanging curve, lowest in the middle: about 31.33 at t = 0.5 and 31.63 at both ends.
        const double y = 30.0 + 4.0 * std::cosh((t - 0.5) * 1.3) / 3.0;
        polyline->addVertexAt(static_cast<unsigned>(k), AcGePoint2d(x, y));
    }
    const AcDbObjectId id = append(drawing, polyline, false);
    std::string handle = handleText(*polyline);
    // Only the first cable has a colour set, so a drawing of several holds both a set colour and
    // the default.
    if (index == 0) {
        polyline->setColorIndex(1);
    }
    // Must come before the records are stored, since storeRecord opens the cable by its id for
    // writing.
    polyline->close();

    // A cable given no control handle is its own control.
    const std::string control = controlHandle.empty() ? handle : controlHandle;
    const AcGePoint3d start(left, 30.0 + index * 0.1, 0.0);
    // The end point is not taken from the vertices. A third has no finite decimal form, so a value
    // rounded on its way through a file would show.
    const AcGePoint3d end(left + span, 31.0 / 3.0, 0.0);
    // Code and value alternate and a 0 ends the list. The arguments are variadic, so nothing
    // converts them: code 140 needs a double (4000.0, not 4000), code 170 an integer, code 10 a
    // point and code 5 a string. The very small, the very large and the negative zero loads test
    // that numbers survive exactly.
    const ResbufChain data(acutBuildList(
        5, "catenaryStartXY", 10, start, 5, "catenaryEndXY", 10, end, 5, "cableTemperature", 170,
        60, 5, "coeffExpansion", 140, 0.0000128, 5, "coeff10YearCreep", 140, 0.0005, 5,
        "cableTension", 140, 1234.5678901234 + index, 5, "cableMinTemperature", 170, -20, 5,
        "cableMaxTemperature", 170, 120, 5, "noConductors", 170, 3, 5, "sagTableLowTemperature",
        170, -20, 5, "sagTableHighTemperature", 170, 120, 5, "sagTableTempIncrement", 170, 10, 5,
        "xScaleFeetperInch", 140, 1.0 / 3.0, 5, "yScaleFeetperInch", 140, 0.1, 5, "weightPerFoot",
        140, 0.527, 5, "maxCableTensionAllowed", 140, 4000.0, 5, "rightPoleLoad", 140, 23.0 / 7.0,
        5, "leftPoleLoad", 140, 1e-300, 5, "rightPoleHorizLoad", 140, -0.0, 5, "leftPoleHorizLoad",
        140, 6.02214076e23, 5, "strControlSpanHandle", 5, control.c_str(), 0));
    if (!data) {
        throw std::runtime_error("cannot build the span data chain");
    }
    storeRecord(drawing, id, "QuorvaneSpanData", data);
    // Counts from 1, as the record names do. Record 1 has temperature -20 and tension 1000 / 1.3,
    // about 769.23; record 10 has temperature 70. A count of zero adds none.
    for (int k = 1; k <= resultCount; ++k) {
        const ResbufChain row(acutBuildList(
            5, "cableTemperature", 170, -30 + 10 * k, 5, "totalCableLength", 140,
            span + 0.01 * k + index, 5, "cableTension", 140, 1000.0 / (k + 0.3), 5, "spanSag", 140,
            0.1 * k * std::sqrt(2.0), 5, "spanApparentSag", 140, 0.1 * k / 3.0, 0));
        storeRecord(drawing, id, "QuorvaneSpanRecord" + std::to_string(k), row);
    }
    return handle;
}

void addLinks(DrawingDatabase& drawing, const std::string& controlHandle,
              const std::vector<std::string>& handles) {
    // The control cable is known to the caller by its handle text only, so it is looked up here;
    // it must already be in the drawing.
    const AcDbObjectId control = drawing.findByHandle(AcDbHandle(controlHandle.c_str()));
    int j = 1;
    for (const std::string& handle : handles) {
        const ResbufChain link(acutBuildList(5, handle.c_str(), 0));
        // The numbers in the names follow the order of the handles, starting at 1. A second call
        // for the same cable would start at 1 again.
        storeRecord(drawing, control, "QuorvaneSpanHandle" + std::to_string(j++), link);
    }
}

std::string addLabel(DrawingDatabase& drawing, const std::string& text, double x, double y,
                     int horizontalMode, int verticalMode, double rotation, bool paperSpace) {
    const AcGePoint3d point(x, y, 0.0);
    auto* label = new AcDbText(point, text.c_str(), AcDbObjectId::kNull, 0.0, 0.0);
    // The modes are passed on as plain numbers without a range check: 0, 0 is left on the
    // baseline, 2, 2 is right and middle, 2, 3 is right and top.
    label->setHorizontalMode(static_cast<AcDb::TextHorzMode>(horizontalMode));
    label->setVerticalMode(static_cast<AcDb::TextVertMode>(verticalMode));
    label->setPosition(point);
    // Text that is not left on the baseline is placed by its alignment point, so both points are
    // set and the label sits at x, y in every mode.
    label->setAlignmentPoint(point);
    label->setTextString(text.c_str());
    label->setHeight(0.1);
    label->setRotation(rotation);
    append(drawing, label, paperSpace);
    std::string handle = handleText(*label);
    label->close();
    return handle;
}

CableDrawing buildCableDrawing(DrawingDatabase& drawing, int cables, int vertexCount,
                               int resultCount) {
    CableDrawing built;
    std::string control;
    for (int k = 0; k < cables; ++k) {
        built.cableHandles.push_back(addCable(drawing, k, vertexCount, resultCount, control));
        // Empty while the first cable is built, which so becomes its own control; every later
        // cable names that first one.
        control = built.cableHandles.front();
    }
    // The list includes the control cable itself, so its first link record holds its own handle.
    addLinks(drawing, control, built.cableHandles);
    // Two times atan(1) is half of pi, a quarter turn in radians; the third label turns by three
    // of them.
    const double quarter = 2.0 * std::atan(1.0);
    built.textHandles.push_back(addLabel(drawing, "1234.5 lb^", 10.0, 40.0, 0, 0, 0.0, false));
    built.textHandles.push_back(addLabel(drawing, "^", 10.0, 41.0, 2, 2, quarter, false));
    built.textHandles.push_back(addLabel(drawing, "Temp  Length  Tension  Sag^ App", 20.0, 50.0, 2,
                                         3, 3.0 * quarter, false));
    // The bytes C2 B0 are the degree sign in UTF-8. The literal is split because F is a hex digit
    // and would otherwise be read as part of the escape.
    built.textHandles.push_back(addLabel(drawing,
                                         "Pole 3 \xC2\xB0"
                                         "F",
                                         1.0, 2.0, 0, 0, 0.0, true));
    return built;
}

std::filesystem::path scratchFolder(const std::string& name) {
    const char* binary = std::getenv("FENNIMAR_BINARY_DIR");
    const std::filesystem::path base = binary != nullptr
                                           ? std::filesystem::path(binary) / "test-scratch"
                                           : std::filesystem::temp_directory_path();
    std::filesystem::path folder = base / "dxf" / name;
    // Leftovers of an earlier run are deleted, so each test needs a name of its own: a second call
    // with the same name wipes what the first one wrote.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

std::filesystem::path sourceDir() {
    // Without the variable the current directory is used, which then has to be the root of the
    // source tree for the scripts to be found.
    const char* source = std::getenv("FENNIMAR_SOURCE_DIR");
    return source != nullptr ? std::filesystem::path(source) : std::filesystem::current_path();
}

}  // namespace fennimar::testing
