// The handler bridge on the single pool (no configuration file: MultiFontis stays unread).

#include "test_support/recording_handler.h"

#include "fontis/DataValue.h"
#include "fontis/FeedArray.h"
#include "fontis/Fontis.h"
#include "fontis/IDataHandlerImpl.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

// Every handler here joins the pool of this one scene number.
constexpr int kScene = 11;

Fontis* pool() { return IDataHandlerImpl::getFontis(kScene, false); }

// init gives the handler its bridge; without it every call is inert, as tested below.
std::unique_ptr<RecordingPluginHandler> makeHandler(const char* plugin = "Recorder") {
    auto h = std::make_unique<RecordingPluginHandler>(plugin);
    h->init(kScene);
    return h;
}

// Returns null when the pool has no field of that name, which the tests use to check whether a
// field was made.
DataField* field(const char* path) { return pool()->getField(path, 0, 1); }

// Makes a value field the way the command language does (it keeps the
// field alive without handlers) and writes it.
void create(const char* name, const char* value) {
    // The "string:" prefix makes the value field that then stays without any handler.
    pool()->setFieldData(("string:" + std::string(name)).c_str(), value);
    ASSERT_NE(field(name), nullptr) << name;
}

// init names the bridge after the plug-in and makes the handler its owner. A second init with
// another scene keeps the first bridge and its scene number.
TEST(HandlerBridge, InitCreatesTheBridgeOnce) {
    RecordingPluginHandler h("FeedText");
    EXPECT_TRUE(h.needsInit());
    EXPECT_EQ(h.getDataHandler(), nullptr);
    h.init(kScene);
    ASSERT_FALSE(h.needsInit());
    IDataHandlerImpl* bridge = h.getDataHandler();
    EXPECT_STREQ(bridge->getName(), "FeedText");
    EXPECT_EQ(bridge->getOwner(), &h);
    EXPECT_EQ(bridge->getSceneId(), kScene);
    h.init(kScene + 1);
    EXPECT_EQ(h.getDataHandler(), bridge);
    EXPECT_EQ(bridge->getSceneId(), kScene);
    EXPECT_EQ(IDataHandler::getFontis2(kScene), pool());
    EXPECT_STREQ(pool()->getName(), "Fontis");
}

// Before init, registering makes no field, the notify flag reads 0 and the table name reads null.
TEST(HandlerBridge, WithoutBridgeEverythingIsInert) {
    RecordingPluginHandler h;
    h.registerHandler("inert", nullptr, 0);
    h.refresh();
    h.unregisterHandler();
    h.setFieldData("inert", "x");
    h.setNotifyOnValueChange(1);
    h.setConvTableNmae("t");
    EXPECT_EQ(field("inert"), nullptr);
    EXPECT_EQ(h.getField(), nullptr);
    EXPECT_EQ(h.getNotifyOnValueChange(), 0);
    EXPECT_EQ(h.getConvTableName(), nullptr);
    EXPECT_TRUE(h.calls.empty());
}

// A notify-only handler hears the value at registration and after a write that changes it. Writes
// of the same text and refreshes are dropped.
TEST(HandlerBridge, NotifyOnlyHandler) {
    create("n1", "3");
    auto h = makeHandler();
    h->setNotifyOnValueChange(1);
    h->registerHandler("n1", nullptr, 0);
    // Registration delivers the current value although nothing changed.
    ASSERT_EQ(h->texts(), std::vector<std::string>{"3"});
    const struct {
        const char* what;
        const char* write;  // null: refresh()
        std::vector<std::string> expected;
    } steps[] = {
        {"same value", "3", {"3"}},
        {"refresh", nullptr, {"3"}},
        {"changed value", "4", {"3", "4"}},
        {"same again", "4", {"3", "4"}},
    };
    for (const auto& s : steps) {
        if (s.write)
            h->setFieldData("n1", s.write);
        else
            h->refresh();
        EXPECT_EQ(h->texts(), s.expected) << s.what;
    }
}

// The first write to element 1 is delivered as from = to = 1. Element 0 was never written, so it
// reads as one blank.
TEST(HandlerBridge, NotifyOnlyHandlerOnSeveralElements) {
    auto h = makeHandler();
    h->setNotifyOnValueChange(1);
    h->registerHandler("nm[3]", nullptr, 0);
    h->setFieldData("nm", "a", 1);  // first delivery
    h->setFieldData("nm", "a", 1);  // same value: nothing
    h->refresh();                   // nothing
    h->setFieldData("nm", "b", 2);
    ASSERT_EQ(h->calls.size(), 2u);
    EXPECT_EQ(h->calls[0].from, 1);
    EXPECT_EQ(h->calls[0].to, 1);
    EXPECT_EQ(h->calls[1].values, (std::vector<std::string>{" ", "a", "b"}));  // a new value holds one blank
    EXPECT_EQ(h->calls[1].from, 2);
}

// A plain handler hears every write, even one repeating the same empty text, and every refresh.
TEST(HandlerBridge, PlainHandlerHearsEveryWriteAndRefresh) {
    auto h = makeHandler();
    h->registerHandler("p1", nullptr, 0);
    EXPECT_TRUE(h->calls.empty());  // a field never written delivers nothing
    h->setFieldData("p1", "");
    h->setFieldData("p1", "");
    h->refresh();
    EXPECT_EQ(h->texts(), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(h->calls.front().name, "p1");
}

// Registering again moves the handler to the new field and delivers that field's value; the
// notify-only setting moves with it.
TEST(HandlerBridge, NotifyOnlyHandlerMovedToAnotherFieldHearsItsValue) {
    create("moveA", "a");
    create("moveB", "b");
    auto h = makeHandler();
    h->setNotifyOnValueChange(1);
    h->registerHandler("moveA", nullptr, 0);
    h->registerHandler("moveB", nullptr, 0);
    EXPECT_EQ(h->texts(), (std::vector<std::string>{"a", "b"}));
    h->refresh();  // still notify-only on the new field
    EXPECT_EQ(h->calls.size(), 2u);

    // The same through a field pointer.
    h->registerHandler(field("moveA"));
    EXPECT_EQ(h->texts(), (std::vector<std::string>{"a", "b", "a"}));
}

// "[n]" gives size n and "[a-b]" gives offset a and size b, e.g. os7[2-5] is offset 2, size 5. A
// range whose ends are equal, or whose end is not a number, keeps offset 0 and takes the size from
// the first number. "[]", "[x]" and "[0]" leave size 1, text after a comma is ignored, blanks
// before the name or '[' are dropped, and doubled quotes keep a blank inside the name.
TEST(HandlerBridge, OffsetAndSizeFromTheName) {
    const struct {
        const char* name;
        const char* field;
        int offset;
        int size;
    } cases[] = {
        {"os1", "os1", 0, 1},         {"os2[]", "os2", 0, 1},
        {"os3[x]", "os3", 0, 1},      {"os4[3]", "os4", 0, 3},
        {"  os5 [3-3]", "os5", 0, 3}, {"os6[3-x]", "os6", 0, 3},
        {"os7[2-5]", "os7", 2, 5},    {"os8[2-5,9]", "os8", 2, 5},
        {"os9[0]", "os9", 0, 1},      {"\"\"os 10\"\"[4]", "os 10", 0, 4},
    };
    for (const auto& c : cases) {
        auto h = makeHandler();
        h->registerHandler(c.name, nullptr, 0);
        DataField* f = field(c.field);
        ASSERT_NE(f, nullptr) << c.name;
        EXPECT_EQ(h->getField(), f) << c.name;
        EXPECT_EQ(h->getOffset(), c.offset) << c.name;
        EXPECT_EQ(f->getSize(), c.size) << c.name;
    }
}

// Names that are empty, only blanks, or only a bracket attach to nothing and add no field to the
// pool.
TEST(HandlerBridge, NamesWithoutAFieldNameRegisterNothing) {
    auto h = makeHandler();
    const int before = pool()->getNumFields();
    for (const char* name : {"", "   ", "[3]", " \t[2-4]"}) {
        h->registerHandler(name, nullptr, 0);
        EXPECT_EQ(h->getField(), nullptr) << '"' << name << '"';
    }
    EXPECT_EQ(pool()->getNumFields(), before);
}

// "[0]" attaches without resizing, and sizes only grow: "[2]" leaves the 4 elements.
TEST(HandlerBridge, ZeroSizeLeavesTheFieldAlone) {
    auto a = makeHandler();
    a->registerHandler("zs[4]", nullptr, 0);
    auto b = makeHandler();
    b->registerHandler("zs[0]", nullptr, 0);
    EXPECT_EQ(field("zs")->getSize(), 4);
    b->registerHandler("zs[2]", nullptr, 0);  // fields never shrink
    EXPECT_EQ(field("zs")->getSize(), 4);
}

// A FeedArray without element 7 refuses the registration, so the handler stays on "kept" and the
// field is not grown to 5.
TEST(HandlerBridge, RefusedRegistrationGrowsNothing) {
    auto h = makeHandler();
    h->registerHandler("kept", nullptr, 0);
    DataField* kept = field("kept");
    ASSERT_NE(kept, nullptr);
    FeedArray empty("empty");  // has no element 7 to register on
    h->registerHandler("kept[5]", &empty, 7);
    EXPECT_EQ(h->getField(), kept);
    EXPECT_EQ(kept->getSize(), 1);
}

// "other" was never written, so moving onto it delivers nothing. first[1-3] gives offset 1 and
// grows the field to 3, and the whole field is delivered, with the new elements empty.
TEST(HandlerBridge, FirstDeliveryAfterRegistrationSeesNewOffsetAndSize) {
    create("first", "v");
    auto h = makeHandler();
    h->registerHandler("other[7-9]", nullptr, 0);
    h->registerHandler("first[1-3]", nullptr, 0);
    ASSERT_EQ(h->calls.size(), 1u);
    const RecordingPluginHandler::Call& c = h->calls.front();
    EXPECT_EQ(c.offset, 1);
    EXPECT_EQ(c.from, 0);  // the grown field, told as a whole
    EXPECT_EQ(c.to, 2);
    EXPECT_EQ(c.values, (std::vector<std::string>{"v", "", ""}));
}

// A registration notifies every observer of the field, so a hears "s" a second time when b joins.
// b's refresh reaches both.
TEST(HandlerBridge, RegistrationNotifiesEveryObserverOnce) {
    create("shared", "s");
    auto a = makeHandler();
    a->registerHandler("shared", nullptr, 0);
    auto b = makeHandler();
    b->registerHandler("shared", nullptr, 0);
    EXPECT_EQ(a->texts(), (std::vector<std::string>{"s", "s"}));
    EXPECT_EQ(b->texts(), std::vector<std::string>{"s"});
    b->refresh();  // every observer of the field hears it
    EXPECT_EQ(a->calls.size(), 3u);
    EXPECT_EQ(b->calls.size(), 2u);
}

// The field's type change reaches the owner as "name:type", and a value field reports DataValue's
// class type.
TEST(HandlerBridge, TypeChangeAndDumpReachTheOwner) {
    auto h = makeHandler();
    h->registerHandler("typed", nullptr, 0);
    h->getField()->fireOnTypeChange("Team");
    EXPECT_EQ(h->typeChanges, std::vector<std::string>{"typed:Team"});
    EXPECT_EQ(h->getDataHandler()->getFieldType(), DataValue::getClassType());
}

// A field that only the handler asked for is removed when it unregisters. A field made through a
// "string:" path stays, and destroying its handler takes one handler off it. A DataValue outside
// the pool can be registered directly and is left with no handlers.
TEST(HandlerBridge, UnregisterAndDestructionLeaveTheField) {
    auto h = makeHandler();
    h->registerHandler("gone", nullptr, 0);
    ASSERT_NE(field("gone"), nullptr);
    h->unregisterHandler();
    EXPECT_EQ(h->getField(), nullptr);
    EXPECT_EQ(field("gone"), nullptr);  // a field only its handler wanted goes with it

    create("kept", "k");  // made by a path: stays
    h->registerHandler("kept", nullptr, 0);
    DataField* kept = field("kept");
    ASSERT_NE(kept, nullptr);
    const int before = kept->getNumHandlers();
    h.reset();
    EXPECT_EQ(kept->getNumHandlers(), before - 1);

    DataValue bare("bare");
    auto g = makeHandler();
    g->registerHandler(&bare);
    EXPECT_EQ(g->getField(), &bare);
    g->unregisterHandler();
    EXPECT_EQ(bare.getNumHandlers(), 0);
}

// Writing through a handler makes no field; it writes only into an existing one, and offset 0
// reaches the same element as no offset.
TEST(HandlerBridge, SetFieldDataWritesIntoTheScenePool) {
    auto h = makeHandler();
    h->setFieldData("sfd", "none");  // no such field: nothing is made
    EXPECT_EQ(field("sfd"), nullptr);
    create("sfd", "");
    h->setFieldData("sfd", "one");
    h->setFieldData("sfd", "two", 0);
    char* text = nullptr;
    ASSERT_TRUE(pool()->getFieldData("sfd", &text));
    EXPECT_STREQ(text, "two");
}

// Names are cut to 99 characters, and a null table name is ignored so the old name stays.
TEST(HandlerBridge, AccessorsBoundNames) {
    auto h = makeHandler();
    h->setConvTableNmae(std::string(120, 'c').c_str());
    EXPECT_EQ(std::string(h->getConvTableName()), std::string(99, 'c'));
    h->setConvTableNmae(nullptr);
    EXPECT_EQ(std::string(h->getConvTableName()), std::string(99, 'c'));
    h->setName(std::string(150, 'n').c_str());
    EXPECT_EQ(std::string(h->getDataHandler()->getName()), std::string(99, 'n'));
    h->setUseConvTable(1);
    EXPECT_EQ(h->getUseConvTable(), 1);
}

class ConversionTest : public ::testing::Test {
protected:
    // Written to the working folder once for the suite; the table set is read on the first
    // conversion.
    static void SetUpTestSuite() {
        // Read lazily by the first conversion, from the working folder.
        std::ofstream("FT_ConvTables_bridge.csv") << "__TABLE__,codes\n1,one\n2,two\n__DEFAULT__,many\n";
    }
};

// "2" becomes two, " 1 " is trimmed and becomes one, and "7" falls to the default many. An unknown
// table gives an empty text. stdout is captured around the first write because that write reads
// the tables and prints the report.
TEST_F(ConversionTest, OneElementValuesAreConverted) {
    auto h = makeHandler();
    h->setUseConvTable(1);
    h->setConvTableNmae("codes");
    h->registerHandler("conv1", nullptr, 0);
    testing::internal::CaptureStdout();
    h->setFieldData("conv1", "2");
    testing::internal::GetCapturedStdout();
    h->setFieldData("conv1", " 1 ");
    h->setFieldData("conv1", "7");
    h->setConvTableNmae("nosuch");
    h->setFieldData("conv1", "1");
    EXPECT_EQ(h->texts(), (std::vector<std::string>{"two", "one", "many", ""}));
}

// Every delivered element is converted, so the unwritten third element "" becomes many. The plain
// handler on the same field still sees "1", "2" and "", which shows the field keeps its raw
// values.
TEST_F(ConversionTest, EveryElementIsConvertedAndTheFieldKeepsItsValues) {
    testing::internal::CaptureStdout();
    // Reading the tables here first keeps the later writes from printing the report.
    IDataHandlerImpl::lookupConversion("codes", "1");  // make sure the tables are read
    testing::internal::GetCapturedStdout();
    auto plain = makeHandler();
    plain->registerHandler("conv3[3]", nullptr, 0);
    auto h = makeHandler();
    h->setUseConvTable(1);
    h->setConvTableNmae("codes");
    h->registerHandler("conv3[3]", nullptr, 0);
    h->setFieldData("conv3", "1", 0);
    h->setFieldData("conv3", "2", 1);
    ASSERT_FALSE(h->calls.empty());
    const RecordingPluginHandler::Call& c = h->calls.back();
    EXPECT_EQ(c.from, 1);
    EXPECT_EQ(c.to, 1);
    EXPECT_EQ(c.values, (std::vector<std::string>{"one", "two", "many"}));
    EXPECT_EQ(plain->calls.back().values, (std::vector<std::string>{"1", "2", ""}));
}

}  // namespace
