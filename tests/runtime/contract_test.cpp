// The host contract's free functions, through a current HostContext.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/drawing_database.h"
#include "editor/vector_line_source.h"
#include "framework/dialog_framework.h"
#include "host/acap.h"
#include "host/aced.h"
#include "host/acrx.h"
#include "host/acutprintf.h"
#include "host/dbobjptr.h"
#include "runtime/host_context.h"
#include "tests/editor/drawing_builder.h"

namespace fennimar {
namespace {

using testing_drawing::addPolyline;
using testing_drawing::addText;

// Makes a fresh host context the current one for each test. The free functions take no context as
// an argument and act on the current one, so their effects can be read from host_.
class Contract : public testing::Test {
  protected:
    // The source moves into the host, and the prompts that follow use up its lines in order. A
    // prompt that refuses a line takes the next one, so the list has to count those too.
    void give(std::vector<std::string> lines) {
        host_.setLineSource(std::make_unique<VectorLineSource>(std::move(lines), "test.scr"));
    }

    HostContext host_;
    // Declared after host_, so it is destroyed first and the context stops being current before it
    // goes away.
    ScopedHostContext current_{host_};
};

TEST_F(Contract, PrintedLinesGoToTheTranscript) {
    // The result counts the characters printed, the line break included: one for "\n" and six for
    // "span 3" make 7.
    EXPECT_EQ(acutPrintf("\n%s %d", "span", 3), 7);
    // A line formatted already, handed on as it stands; an empty one prints nothing.
    EXPECT_EQ(acutPrintf("%s", "\niteration 100 %d"), 17);
    EXPECT_EQ(acutPrintf("%s", ""), 0);
    EXPECT_EQ(host_.transcript().text(), "\nspan 3\niteration 100 %d");
}

TEST_F(Contract, PointsKeywordsAndTheirTranscript) {
    // One line for each of the three prompts: an absolute point, a point relative to the base
    // point, and the capital letter that is enough to choose the keyword eXit.
    give({"1.5,-2", "@1,1,1", "X"});
    ads_point point{};
    EXPECT_EQ(acedGetPoint(nullptr, "\nPick leftmost poleline attachment point:", point), RTNORM);
    // Only two coordinates were typed, so z comes out as 0.
    EXPECT_EQ(AcGePoint3d(point[0], point[1], point[2]), AcGePoint3d(1.5, -2, 0));
    // Kept apart because the next call writes its answer into point, while the base point must
    // stay the same for both later prompts.
    ads_point previous{point[0], point[1], point[2]};
    EXPECT_EQ(acedInitGet(RSG_NONULL, "eXit"), RTNORM);
    EXPECT_EQ(acedGetPoint(previous, "\nPick next poleline attachment point(eXit):", point),
              RTNORM);
    // "@1,1,1" is added to the base point: 1.5+1, -2+1 and 0+1 give 2.5, -1, 1.
    EXPECT_EQ(AcGePoint3d(point[0], point[1], point[2]), AcGePoint3d(2.5, -1, 1));
    // Set again because the keywords and control bits hold only for the next request for input.
    EXPECT_EQ(acedInitGet(RSG_NONULL, "eXit"), RTNORM);
    // A keyword comes back as the status RTKWORD and not as a point. Its text has to be fetched
    // with acedGetInput, which gives the full spelling "eXit" although only "X" was typed.
    EXPECT_EQ(acedGetPoint(previous, "\nPick next poleline attachment point(eXit):", point),
              RTKWORD);
    char keyword[512] = "";
    EXPECT_EQ(acedGetInput(keyword), RTNORM);
    EXPECT_STREQ(keyword, "eXit");
    EXPECT_EQ(host_.transcript().text(),
              "\nPick leftmost poleline attachment point: 1.5,-2"
              "\nPick next poleline attachment point(eXit): @1,1,1"
              "\nPick next poleline attachment point(eXit): X");
}

TEST_F(Contract, RealsAndTextsWithTheirDefaults) {
    // The first line answers the first real. "0" and "22.5" both go to the second, because the
    // zero is refused. The empty line and the file name answer one text each, and "abcdefgh" is
    // refused by the last, which then meets the end of the input.
    give({"", "0", "22.5", "", "  out/line chart.csv ", "abcdefgh"});
    ads_real value = 18.5;
    // Enter leaves the caller's default; the control bits refuse a zero.
    EXPECT_EQ(acedInitGet(RSG_NOZERO | RSG_NONEG, nullptr), RTNORM);
    // RTNONE tells the caller that Enter was pressed. The value is not written, so the default it
    // held before the call still stands.
    EXPECT_EQ(acedGetReal("\nMinimum clearance (ft) <18.50>:", &value), RTNONE);
    EXPECT_EQ(value, 18.5);
    EXPECT_EQ(acedInitGet(RSG_NOZERO | RSG_NONEG, nullptr), RTNORM);
    EXPECT_EQ(acedGetReal("\nMinimum clearance (ft) <18.50>:", &value), RTNORM);
    EXPECT_EQ(value, 22.5);
    // Filled beforehand to show that, unlike a real, a text answered with Enter is overwritten
    // with an empty one.
    char text[8] = "old";
    EXPECT_EQ(acedGetString(1, "\nFile <a.csv>:", text, sizeof text), RTNORM);
    EXPECT_STREQ(text, "");
    char file[40] = "";
    // The blank inside the name is kept and those around it are dropped, in the result as well as
    // in the transcript.
    EXPECT_EQ(acedGetString(1, "\nFile <a.csv>:", file, sizeof file), RTNORM);
    EXPECT_STREQ(file, "out/line chart.csv");
    // Eight characters do not fit a buffer of eight; the end of the input cancels.
    EXPECT_EQ(acedGetString(1, "\nFile <a.csv>:", text, sizeof text), RTCAN);
    EXPECT_STREQ(text, "");
    // A refused answer prints its reason and then the same prompt again, so the second real and
    // the last text each show their prompt twice.
    EXPECT_EQ(host_.transcript().text(),
              "\nMinimum clearance (ft) <18.50>:\nMinimum clearance (ft) <18.50>: 0"
              "\nValue must be nonzero.\nMinimum clearance (ft) <18.50>: 22.5"
              "\nFile <a.csv>:\nFile <a.csv>: out/line chart.csv\nFile <a.csv>: abcdefgh"
              "\nThe text is longer than 7 characters.\nFile <a.csv>:");
}

// The cable runs from 0,0 to 10,1, so 5,0.5 lies right on it. The pick at 30,30 hits nothing and
// the prompt comes again, and Enter then ends the call with RTERROR.
TEST_F(Contract, EntSelGivesTheNameOfThePickedEntity) {
    const AcDbObjectId cable = addPolyline(host_.drawing(), {{0, 0}, {10, 1}});
    give({"5,0.5", "30,30", ""});
    ads_name name{};
    ads_point picked{};
    ASSERT_EQ(acedEntSel("\nSelect span cable:", name, picked), RTNORM);
    AcDbObjectId id;
    EXPECT_EQ(acdbGetObjectId(id, name), Acad::eOk);
    EXPECT_EQ(id, cable);
    EXPECT_EQ(picked[0], 5.0);

    // A stale value, so that the zero found after the failed call must have been written by that
    // call.
    name[0] = 77;
    EXPECT_EQ(acedEntSel("\nSelect span cable:", name, picked), RTERROR);
    EXPECT_EQ(name[0], 0) << "nothing selected: a name of no entity";
    // The id held the cable until here. A failed conversion has to reset it to null, or a caller
    // that ignores the status would go on with the wrong entity.
    EXPECT_EQ(acdbGetObjectId(id, name), Acad::eInvalidInput);
    EXPECT_TRUE(id.isNull());
    EXPECT_EQ(host_.transcript().text(),
              "\nSelect span cable: 5,0.5\nSelect span cable: 30,30\nNothing found."
              "\nSelect span cable:");
}

// The nodes of a chain as "code:value" texts, points as "x,y,z".
std::vector<std::string> nodesOf(const resbuf* chain) {
    // Turns a chain into texts that a test can compare in one go. The group code decides which
    // member of the resval union is valid, so each kind reads its own. The entity name, code -1,
    // is written as a fixed word because its number is not known beforehand.
    std::vector<std::string> nodes;
    for (const resbuf* node = chain; node != nullptr; node = node->rbnext) {
        std::ostringstream out;
        out << node->restype << ':';
        if (node->restype == -1) {
            out << "name";
        } else {
            switch (acdbGroupCodeValueKind(node->restype)) {
                case AcDbValueKind::text:
                    out << node->resval.rstring;
                    break;
                case AcDbValueKind::point:
                    out << node->resval.rpoint[0] << ',' << node->resval.rpoint[1] << ','
                        << node->resval.rpoint[2];
                    break;
                case AcDbValueKind::real:
                    out << node->resval.rreal;
                    break;
                case AcDbValueKind::int32:
                    out << node->resval.rlong;
                    break;
                default:
                    out << node->resval.rint;
                    break;
            }
        }
        nodes.push_back(out.str());
    }
    return nodes;
}

// Opens the way from an id to its data: id to name, name to chain, chain to texts. The first node
// must carry the very name that was asked for, which is checked here because nodesOf hides the
// number. The texts are copies, so they outlive the chain.
std::vector<std::string> entityData(AcDbObjectId id) {
    ads_name name{};
    EXPECT_EQ(acdbGetAdsName(name, id), Acad::eOk);
    const ResbufChain chain(acdbEntGet(name));
    EXPECT_EQ(chain->restype, -1);
    EXPECT_EQ(chain->resval.rlname[0], name[0]);
    return nodesOf(chain.get());
}

// Covers three sources of data: a polyline, an entity kept as raw tags, and a text. The order of
// the nodes is part of what is checked.
TEST_F(Contract, EntGetGivesTheDataOfEveryKindOfEntity) {
    DrawingDatabase& drawing = host_.drawing();
    // The 0.5 handed over here comes back as group 42 of each vertex, and the number of vertices
    // as "90:2".
    const AcDbObjectId ground = addPolyline(drawing, {{0, 42}, {1.5, 41.25}}, 0.5);
    const std::string groundHandle = drawing.handleOf(ground).text();
    EXPECT_EQ(
        entityData(ground),
        (std::vector<std::string>{"-1:name", "0:LWPOLYLINE", "5:" + groundHandle, "8:0",
                                  "100:AcDbPolyline", "90:2", "70:0", "10:0,42,0", "40:-1", "41:-1",
                                  "42:0.5", "10:1.5,41.25,0", "40:-1", "41:-1", "42:0.5"}));

    // A line as a drawing file brings it: kept as its tags.
    auto line = std::make_unique<ForeignEntity>("LINE", RawTags{{5, "9A"},
                                                                {330, "1F"},
                                                                {100, "AcDbEntity"},
                                                                {102, "{ACAD_REACTORS"},
                                                                {330, "77"},
                                                                {102, "}"},
                                                                {8, "POLES"},
                                                                {62, "3"},
                                                                {100, "AcDbLine"},
                                                                {10, "1.5"},
                                                                {20, " 2"},
                                                                {30, "0.0"},
                                                                {11, "1.5"},
                                                                {21, "4.25"},
                                                                {31, "0"},
                                                                {39, "not a number"},
                                                                {1001, "APP"},
                                                                {1000, "kept"}});
    // Layer and colour are set on the entity as well as being among its tags. The data must still
    // give each of them just once, ahead of the subclass markers.
    line->setLayer("POLES");
    line->setColorIndex(3);
    const AcDbObjectId pole = testing_drawing::append(drawing, std::move(line));
    // The three tags of a coordinate become one point node, so 10, 20 and 30 give "10:1.5,2,0",
    // the blank in " 2" being ignored. Left out are the 330 owner, the whole group between the 102
    // braces, the 39 that does not read as a number, and the extended data from 1001 on.
    EXPECT_EQ(entityData(pole),
              (std::vector<std::string>{"-1:name", "0:LINE", "5:" + drawing.handleOf(pole).text(),
                                        "8:POLES", "62:3", "100:AcDbEntity", "100:AcDbLine",
                                        "10:1.5,2,0", "11:1.5,4.25,0"}));

    const AcDbObjectId label = addText(drawing, {1, 2, 0}, "P1", 0.1, 0.5);
    const std::vector<std::string> text = entityData(label);
    // Skips the leading name node, which entityData has already checked.
    EXPECT_EQ(std::vector<std::string>(text.begin() + 1, text.end()),
              (std::vector<std::string>{"0:TEXT", "5:" + drawing.handleOf(label).text(), "8:0",
                                        "100:AcDbText", "10:1,2,0", "40:0.1", "1:P1", "50:0.5",
                                        "72:0", "11:0,0,0", "73:0"}));

    // A name of zeros stands for no entity and gives no chain, just as a null pointer does.
    ads_name none{0, 0};
    EXPECT_EQ(acdbEntGet(none), nullptr);
    EXPECT_EQ(acdbEntGet(nullptr), nullptr);
}

// The text is 1.0 high and stands on y = 0, so the pick at y = 1.3 misses it by 0.3. A half size
// of 0.5 reaches down to 0.8 and finds it. The setting is changed after the lines are given but
// before the pick, which is when it counts.
TEST_F(Contract, ThePickBoxIsASettingOfTheContext) {
    addText(host_.drawing(), {0, 0, 0}, "A", 1.0);
    give({"0.3,1.3"});
    host_.settings().pickBoxHalfSize = 0.5;
    ads_name name{};
    ads_point picked{};
    EXPECT_EQ(acedEntSel("\nSelect:", name, picked), RTNORM);
}

TEST_F(Contract, NamesIdsAndHandlesConvert) {
    ads_name name{};
    // Asked before anything is drawn, so the order of this line and the next matters.
    EXPECT_EQ(acdbEntLast(name), RTERROR) << "an empty drawing has no last entity";
    addPolyline(host_.drawing(), {{0, 0}, {1, 0}});
    const AcDbObjectId label = addText(host_.drawing(), {0, 0, 0}, "Load", 0.1);

    ASSERT_EQ(acdbEntLast(name), RTNORM);
    AcDbObjectId id;
    ASSERT_EQ(acdbGetObjectId(id, name), Acad::eOk);
    // The text was added after the polyline, so it is the last entity.
    EXPECT_EQ(id, label);

    ads_name again{};
    EXPECT_EQ(acdbGetAdsName(again, label), Acad::eOk);
    // An ads_name is an array, and == would compare addresses, so the contents are compared as
    // bytes.
    EXPECT_EQ(std::memcmp(again, name, sizeof(ads_name)), 0);
    EXPECT_EQ(acdbGetAdsName(again, AcDbObjectId::kNull), Acad::eNullObjectId);

    const std::string handle = host_.drawing().handleOf(label).text();
    ads_name byHandle{};
    EXPECT_EQ(acdbHandEnt(handle.c_str(), byHandle), RTNORM);
    EXPECT_EQ(std::memcmp(byHandle, name, sizeof(ads_name)), 0);
    // Well-formed hex that belongs to no object fails in the same way as text that is not hex at
    // all, or a null pointer.
    EXPECT_EQ(acdbHandEnt("FFFFFF", byHandle), RTERROR);
    EXPECT_EQ(acdbHandEnt("not hex", byHandle), RTERROR);
    EXPECT_EQ(acdbHandEnt(nullptr, byHandle), RTERROR);
    // The block table has a handle of its own, so the lookup finds an object and must still refuse
    // it.
    const std::string tableHandle = host_.drawing().handleOf(host_.drawing().blockTableId()).text();
    EXPECT_EQ(acdbHandEnt(tableHandle.c_str(), byHandle), RTERROR) << "not an entity";

    EXPECT_EQ(acdbEntUpd(name), RTNORM);
    // The context records each entity it was asked to update, which is how the test can tell that
    // the call arrived.
    EXPECT_EQ(host_.entityUpdates(), std::vector<AcDbObjectId>{label});
    const ads_name nothing{0, 0};
    EXPECT_EQ(acdbEntUpd(nothing), RTERROR);
}

TEST_F(Contract, ObjectsOpenOnTheWorkingDrawing) {
    const AcDbObjectId cable = addPolyline(host_.drawing(), {{0, 0}, {1, 0}});
    EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), &host_.drawing());
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(entity, cable, AcDb::kForRead), Acad::eOk);
    EXPECT_NE(dynamic_cast<AcDbPolyline*>(entity), nullptr);
    // Without this the count of open objects below would not be zero, and the cable could not be
    // opened for writing at the end.
    entity->close();

    EXPECT_EQ(acdbOpenAcDbEntity(entity, host_.drawing().blockTableId(), AcDb::kForRead),
              Acad::eWrongObjectType);
    // The pointer still held the polyline closed above. The failed call must clear it so that
    // nobody uses it by mistake.
    EXPECT_EQ(entity, nullptr);
    EXPECT_EQ(host_.drawing().openObjectCount(), 0U) << "the object that is no entity is closed";

    // Opening for writing succeeds only if no one has the cable open, so this also shows that the
    // close above took effect. The pointer object closes the cable when the test ends.
    AcDbObjectPointer<AcDbPolyline> polyline(cable, AcDb::kForWrite);
    EXPECT_EQ(polyline.openStatus(), Acad::eOk);
}

// A module reaches the host's services by name through the registry, so what it finds there must
// be the current context's own objects and not copies.
TEST_F(Contract, TheRegistryHoldsTheLinkerAndTheCommandStack) {
    AcRxDictionary* const registry = acrxSysRegistry();
    ASSERT_NE(registry, nullptr);
    auto* const linker = dynamic_cast<AcRxDynamicLinker*>(registry->at("DynamicLinker"));
    ASSERT_NE(linker, nullptr);
    // Only its address is used, as the identity of an application. What is unlocked through the
    // registry must then show on the context's linker.
    int app = 0;
    EXPECT_TRUE(linker->unlockApplication(&app));
    EXPECT_TRUE(linker->registerAppMDIAware(&app));
    EXPECT_TRUE(host_.dynamicLinker().isUnlocked(&app));
    EXPECT_TRUE(host_.dynamicLinker().isMDIAware(&app));
    EXPECT_EQ(dynamic_cast<AcEdCommandStack*>(registry->at("ACAD_REGISTERED_COMMANDS")),
              &host_.commandStack());
    // Names the registry does not hold, and a null name, give a null pointer.
    EXPECT_EQ(registry->at("Nothing"), nullptr);
    EXPECT_EQ(registry->at(nullptr), nullptr);
}

// A plain TEST without the fixture, so no context is current. Each call has to report failure
// through its status or a null pointer and must not crash.
TEST(ContractWithoutContext, ActsAsAHostWithNothingOpen) {
    // Checked first, since a context left current by an earlier test would make the rest
    // meaningless.
    ASSERT_EQ(currentHostContextIfAny(), nullptr);
    EXPECT_EQ(acdbHostApplicationServices(), nullptr);
    ads_point point{};
    EXPECT_EQ(acedGetPoint(nullptr, "\nP:", point), RTERROR);
    EXPECT_EQ(acedInitGet(0, nullptr), RTERROR);
    ads_real value = 0.0;
    EXPECT_EQ(acedGetReal("\nR:", &value), RTERROR);
    char text[4] = "";
    EXPECT_EQ(acedGetString(1, "\nT:", text, sizeof text), RTERROR);
    // The document manager exists even without a host, so a caller can ask it at once; what it
    // then gives out is null. The registry below behaves the same way.
    ASSERT_NE(acDocManagerPtr(), nullptr);
    EXPECT_EQ(acDocManagerPtr()->curDocument(), nullptr);
    // Nothing to compare here: the call only has to return, with a null reactor and no context.
    acDocManagerPtr()->removeReactor(nullptr);
    ASSERT_NE(acrxSysRegistry(), nullptr);
    EXPECT_EQ(acrxSysRegistry()->at("DynamicLinker"), nullptr);
    AcDbObject* object = nullptr;
    // The id is not null, so the failure is about the absent drawing and not about the id.
    EXPECT_EQ(acdbOpenAcDbObject(object, AcDbObjectId(1), AcDb::kForRead), Acad::eNoDatabase);
    ads_name name{};
    EXPECT_EQ(acdbEntLast(name), RTERROR);
}

// The inner scope ends before the outer one, and each end brings back whatever was current before
// it. Printing follows along, so each transcript holds just the word printed while its context was
// current.
TEST(ScopedHostContext, ScopesNestAndRestoreThePrintSink) {
    HostContext outer;
    HostContext inner;
    {
        const ScopedHostContext first(outer);
        {
            const ScopedHostContext second(inner);
            EXPECT_EQ(&currentHostContext(), &inner);
            acutPrintf("inner");
        }
        EXPECT_EQ(&currentHostContext(), &outer);
        acutPrintf("outer");
    }
    // With the outer scope gone too, the state from before the test is back: no context at all.
    EXPECT_EQ(currentHostContextIfAny(), nullptr);
    EXPECT_EQ(inner.transcript().text(), "inner");
    EXPECT_EQ(outer.transcript().text(), "outer");
}

TEST_F(Contract, FindFileLooksInTheResourceFoldersOfTheLoadedModules) {
    // Null when the variable is not set; the output then goes below the working directory.
    const char* const binary = std::getenv("FENNIMAR_BINARY_DIR");
    const std::filesystem::path folder =
        std::filesystem::path(binary == nullptr ? "." : binary) / "test-output" / "find-file";
    // The folder's name is the same on every run, so files left by an earlier one are removed
    // first.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "weather");
    std::ofstream(folder / "weather" / "heavy.csv") << "case\n";
    // From here on the folder is searched, because it belongs to a loaded module.
    HINSTANCE const module = host_.dialogFramework().createModuleHandle("lines.so", folder);

    char found[4096] = "";
    EXPECT_EQ(acedFindFile("weather/heavy.csv", found, sizeof found), RTNORM);
    EXPECT_EQ(std::filesystem::path(found), folder / "weather" / "heavy.csv");
    EXPECT_EQ(acedFindFile("weather/light.csv", found, sizeof found), RTERROR);
    EXPECT_EQ(acedFindFile("weather", found, sizeof found), RTERROR) << "a folder is no file";
    const std::string absolute = (folder / "weather" / "heavy.csv").string();
    // The file exists, yet its absolute path is refused: only names relative to a module's folder
    // are looked up.
    EXPECT_EQ(acedFindFile(absolute.c_str(), found, sizeof found), RTERROR);
    char tiny[4] = "";
    // A path that does not fit the buffer is an error and is not cut short, since a shortened path
    // would name another file.
    EXPECT_EQ(acedFindFile("weather/heavy.csv", tiny, sizeof tiny), RTERROR);
    // An unloaded module's folder is searched no more.
    host_.dialogFramework().releaseModuleHandle(module);
    EXPECT_EQ(acedFindFile("weather/heavy.csv", found, sizeof found), RTERROR);
}

}  // namespace
}  // namespace fennimar
