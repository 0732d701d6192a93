/*
 * Tests the document manager by two routes: acDocManagerPtr(), used while a ScopedHostContext
 * makes a HostContext current, and host.documentManager(), used with no such scope. The tests
 * cover the stack of resource handles, the document that stands for the host's drawing, and the
 * calls made to reactors when a drawing is closed or opened. Reactor calls are written as strings
 * to a vector owned by the test, so one comparison checks their number, order and file names
 * together.
 */
#include "runtime/document_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drawing/drawing_database.h"
#include "framework/dialog_framework.h"
#include "host/acap.h"
#include "host/afxwin.h"
#include "runtime/host_context.h"

namespace fennimar {
namespace {

// Holds a reference to the test's vector, so the vector has to be declared first and outlive the
// reactor. The file name is copied into the event during the callback, while the document can
// still be asked for it.
class RecordingReactor : public AcApDocManagerReactor {
  public:
    explicit RecordingReactor(std::vector<std::string>& events, std::string name = "reactor")
        : events_(events), name_(std::move(name)) {}
    void documentCreated(AcApDocument* document) override {
        events_.push_back(name_ + " created " + document->fileName());
    }
    void documentToBeDestroyed(AcApDocument* document) override {
        events_.push_back(name_ + " destroyed " + document->fileName());
        // Runs after the event is recorded, so a test can change the list of reactors in the
        // middle of a round. The check is needed because calling an empty std::function throws.
        if (onDestroyed) {
            onDestroyed();
        }
    }
    std::function<void()> onDestroyed;

  private:
    std::vector<std::string>& events_;
    std::string name_;
};

TEST(DocumentManager, PushAndPopMakeAModulesResourcesCurrent) {
    HostContext host;
    const ScopedHostContext current(host);
    DialogFramework& framework = host.dialogFramework();
    const HINSTANCE program = framework.createModuleHandle("fennimar", {});
    const HINSTANCE module = framework.createModuleHandle("libfennimar.so", {});
    // Set directly and not pushed, so this handle lies beneath the stack: it is what the last
    // matching pop brings back.
    AfxSetResourceHandle(program);

    AcApDocManager* const manager = acDocManagerPtr();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->pushResourceHandle(module), Acad::eOk);
    EXPECT_EQ(AfxGetResourceHandle(), module);
    // The stack now holds module and program above the base handle, so the first pop must give
    // module and the second program.
    EXPECT_EQ(manager->pushResourceHandle(program), Acad::eOk);
    EXPECT_EQ(AfxGetResourceHandle(), program);
    EXPECT_EQ(manager->popResourceHandle(), Acad::eOk);
    EXPECT_EQ(AfxGetResourceHandle(), module);
    EXPECT_EQ(manager->popResourceHandle(), Acad::eOk);
    EXPECT_EQ(AfxGetResourceHandle(), program);
    EXPECT_EQ(manager->popResourceHandle(), Acad::eInvalidInput) << "a pop with no push";
    EXPECT_EQ(AfxGetResourceHandle(), program);
}

TEST(DocumentManager, TheDocumentIsTheWorkingDrawing) {
    HostContext host(std::make_unique<DrawingDatabase>(), "poles.dxf");
    const ScopedHostContext current(host);
    AcApDocument* const document = acDocManagerPtr()->curDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->database(), acdbHostApplicationServices()->workingDatabase());
    EXPECT_STREQ(document->fileName(), "poles.dxf");
    // The rename goes through the host, and the document must show it although no drawing was
    // replaced.
    host.setDrawingFileName("renamed.dxf");
    EXPECT_STREQ(acDocManagerPtr()->curDocument()->fileName(), "renamed.dxf");
}

TEST(DocumentManager, ReactorsHearOfEveryClosedAndOpenedDrawing) {
    std::vector<std::string> events;
    // Declared outside the block because the context's end still calls it.
    RecordingReactor reactor(events);
    {
        HostContext host(nullptr, "first.dxf");
        const ScopedHostContext current(host);
        acDocManagerPtr()->addReactor(&reactor);
        // If the second registration counted, the list below would hold six events and not three.
        acDocManagerPtr()->addReactor(&reactor);  // told once all the same
        const AcApDocument* const first = acDocManagerPtr()->curDocument();
        host.replaceDrawing(std::make_unique<DrawingDatabase>(), "second.dxf");
        // The old pointer is only compared, never followed: replaceDrawing has closed its
        // document.
        EXPECT_NE(acDocManagerPtr()->curDocument(), first) << "a new document";
        EXPECT_EQ(acDocManagerPtr()->curDocument()->database(), &host.drawing());
    }  // the context ends: its drawing is closed
    // There is no "created first.dxf", since the reactor was added after that drawing was opened.
    // The old drawing is reported closed before the new one is reported created.
    EXPECT_EQ(events,
              (std::vector<std::string>{"reactor destroyed first.dxf", "reactor created second.dxf",
                                        "reactor destroyed second.dxf"}));
}

TEST(DocumentManager, ARemovedReactorIsNotTold) {
    std::vector<std::string> events;
    RecordingReactor first(events, "first");
    RecordingReactor second(events, "second");
    HostContext host(nullptr, "a.dxf");
    DocumentManager& manager = host.documentManager();
    manager.addReactor(&first);
    manager.addReactor(&second);
    manager.addReactor(nullptr);
    // The first reactor removes the second while it is being told.
    first.onDestroyed = [&] { manager.removeReactor(&second); };
    manager.closeDocument();
    // The second reactor is removed before its turn comes, so a round over a plain copy of the
    // list would wrongly add "second destroyed a.dxf".
    EXPECT_EQ(events, std::vector<std::string>{"first destroyed a.dxf"});
    EXPECT_EQ(manager.curDocument(), nullptr);
    manager.closeDocument();  // nothing open: nobody is told
    EXPECT_EQ(events.size(), 1U);
    manager.removeReactor(&first);
    // Also shows that the null reactor was not kept, since only the two real ones have been
    // removed.
    EXPECT_TRUE(manager.reactors().empty());
}

TEST(DocumentManager, RestoreResourceDepthPopsWhatIsLeft) {
    HostContext host;
    DocumentManager& manager = host.documentManager();
    const HINSTANCE module = host.dialogFramework().createModuleHandle("m.so", {});
    manager.pushResourceHandle(module);
    manager.pushResourceHandle(module);
    // Depth 2 goes down to 0, which takes two pops. This host never had a base handle set, so the
    // current one ends as null.
    manager.restoreResourceDepth(0);
    EXPECT_EQ(manager.resourceDepth(), 0U);
    EXPECT_EQ(host.dialogFramework().resourceHandle(), nullptr);
}

}  // namespace
}  // namespace fennimar
