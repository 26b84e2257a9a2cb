// One pool per scene: "./Fontis.ini" asks for it. The configuration is read
// once for the whole process, so the environment reads it before any test and
// keeps what it saw.

#include "test_support/recording_handler.h"

#include "fontis/ConvTables.h"
#include "fontis/FeedObject.h"
#include "fontis/Fontis.h"
#include "fontis/IDataHandlerImpl.h"
#include "fontis/PreSets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// The banner is framed by a line of 80 asterisks.
const std::string kStars(80, '*');

// Holds what the environment saw during its one-time setup, because the configuration cannot be
// read again later for a test to watch.
struct Seen {
    Fontis* poolBeforeInit = nullptr;
    std::string firstBanner;
    std::string secondBanner;
};
// Filled in by ConfiguredEnvironment::SetUp before any test runs.
Seen seen;

// Binary mode writes "\r\n" exactly as given, so the reader's handling of carriage returns is
// exercised.
void writeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

class ConfiguredEnvironment : public ::testing::Environment {
public:
    // The folders are recreated so files from an earlier run cannot leak in. The ini file mixes
    // key case, "\r\n" line ends and spaces around the folder list, and later tests expect "conf_a
    // ; conf_b" with only the outer spaces trimmed.
    void SetUp() override {
        unsetenv("FT_OBJECTS_DIR");
        std::filesystem::remove_all("conf_a");
        std::filesystem::remove_all("conf_b");
        std::filesystem::create_directories("conf_a");
        std::filesystem::create_directories("conf_b");
        writeFile("Fontis.ini",
                  "# one pool per scene\n"
                  "multifontis=1\r\n"
                  "RefreshAlways=0\n"
                  "CheckImageIfExists=0\n"
                  "Nof_Extra_Types=4\n"
                  "ConfigurationFolder=  conf_a ; conf_b \r\n");
        // Both folders define table t with key k, so the lookup shows which folder wins. Only
        // conf_b has key j and a presets file.
        writeFile("conf_a/FT_ConvTables.csv", "__TABLE__,t\nk,from_a\n");
        writeFile("conf_b/FT_ConvTables.csv", "__TABLE__,t\nk,from_b\nj,only_b\n");
        writeFile("conf_b/FT_PreSets.csv", "__PLUGIN__,FeedParameter\nName,paramName\nBright,alpha\n");

        // This pool is requested before the configuration is read, so it is the single shared pool
        // rather than a per-scene one.
        seen.poolBeforeInit = IDataHandlerImpl::getFontis(5, false);
        testing::internal::CaptureStdout();
        IDataHandlerImpl::init();
        seen.firstBanner = testing::internal::GetCapturedStdout();
        // Keys are read only once: a changed file makes no difference now.
        writeFile("Fontis.ini", "MultiFontis=0\nRefreshAlways=1\n");
        testing::internal::CaptureStdout();
        IDataHandlerImpl::init();
        seen.secondBanner = testing::internal::GetCapturedStdout();
    }
};

// Registered at namespace scope, so Google Test owns the environment and runs its SetUp once
// before the first test.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new ConfiguredEnvironment);

TEST(RegistryMulti, InitPrintsTheBannerEveryTimeAndReadsOnce) {
    // The banner starts with two newlines, the star line and the version line. rfind(head, 0) == 0
    // checks that firstBanner begins with it.
    const std::string head = "\n\n" + kStars + "\n\t Fontis Version: 2.13.6.1473 \n";
    EXPECT_EQ(seen.firstBanner.rfind(head, 0), 0u) << seen.firstBanner;
    EXPECT_NE(seen.firstBanner.find("Reading Fontis Conversion Tables file conf_a/FT_ConvTables.csv\n"),
              std::string::npos);
    EXPECT_NE(seen.firstBanner.find("Reading Fontis PreSets file conf_b/FT_PreSets.csv\n"), std::string::npos);
    // The second init prints only the framed banner, with no file readings.
    EXPECT_EQ(seen.secondBanner, head + kStars + "\n");
    EXPECT_EQ(IDataHandlerImpl::IsMultiFontis(), 1);
    EXPECT_FALSE(IDataHandlerImpl::IsRefreshAlways());
    // CheckMaterialIfExists is absent from the ini file, so it keeps its default of true.
    EXPECT_TRUE(IDataHandlerImpl::CheckMaterialIfExists());
    EXPECT_FALSE(IDataHandlerImpl::CheckImageIfExists());
    EXPECT_STREQ(IDataHandlerImpl::GetConfigurationFolder(), "conf_a ; conf_b");
    EXPECT_STREQ(FeedObject::get_ConfigFolder(), "conf_a ; conf_b");
    EXPECT_EQ(FeedObject::get_NofExtraTypes(), 4);
}

// Each scene gets its own pool named "Scene-#N". Its creation is printed only on the first
// request, and a second request returns the same pool silently.
TEST(RegistryMulti, OnePoolPerSceneAnnouncedOnce) {
    for (int scene : {15, 17}) {
        testing::internal::CaptureStdout();
        Fontis* pool = IDataHandlerImpl::getFontis(scene, false);
        const std::string first = testing::internal::GetCapturedStdout();
        testing::internal::CaptureStdout();
        Fontis* again = IDataHandlerImpl::getFontis(scene, false);
        const std::string second = testing::internal::GetCapturedStdout();
        ASSERT_NE(pool, nullptr);
        const std::string name = "Scene-#" + std::to_string(scene);
        EXPECT_STREQ(pool->getName(), name.c_str());
        EXPECT_EQ(first, "++++++++++ Creating new Fontis : " + name + " ++++++++++\n");
        EXPECT_EQ(again, pool);
        EXPECT_EQ(second, "");
    }
    EXPECT_NE(IDataHandlerImpl::getFontis(15, false), IDataHandlerImpl::getFontis(17, false));
}

// Scene 5 asked for a pool before the configuration was read and got the shared "Fontis" pool.
// After configuration, scene 5 gets a separate pool of its own.
TEST(RegistryMulti, PoolMadeBeforeTheConfigurationStaysApart) {
    ASSERT_NE(seen.poolBeforeInit, nullptr);
    EXPECT_STREQ(seen.poolBeforeInit->getName(), "Fontis");
    testing::internal::CaptureStdout();
    Fontis* scene5 = IDataHandlerImpl::getFontis(5, false);
    testing::internal::GetCapturedStdout();
    EXPECT_NE(scene5, seen.poolBeforeInit);
    EXPECT_STREQ(scene5->getName(), "Scene-#5");
}

TEST(RegistryMulti, LastSceneStandsInForSceneMinusOne) {
    // No other test of this program sets the last scene.
    testing::internal::CaptureStdout();
    // With no last scene recorded, scene -1 resolves to nothing and a message is printed.
    EXPECT_EQ(IDataHandlerImpl::getFontis(-1, false), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "------------  Can't Retrieve Fontis ------------\n");

    // After this, -1 resolves to scene 3. Passing true with scene 9 records 9 as the last scene,
    // and a later -1 with true finds that pool and leaves 9 recorded.
    IDataHandlerImpl::SetLastSceneID(3);
    testing::internal::CaptureStdout();
    Fontis* pool = IDataHandlerImpl::getFontis(-1, false);
    testing::internal::GetCapturedStdout();
    ASSERT_NE(pool, nullptr);
    EXPECT_STREQ(pool->getName(), "Scene-#3");

    testing::internal::CaptureStdout();
    Fontis* scene9 = IDataHandlerImpl::getFontis(9, true);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(IDataHandlerImpl::GetLastSceneID(), 9);
    EXPECT_EQ(IDataHandlerImpl::getFontis(-1, true), scene9);
    EXPECT_EQ(IDataHandlerImpl::GetLastSceneID(), 9);
}

// Each handler's init takes a scene ID, so both register "score" in different pools. Data set
// through a reaches only a's recorder.
TEST(RegistryMulti, HandlersUseTheirScenesPool) {
    testing::internal::CaptureStdout();
    RecordingPluginHandler a, b;
    a.init(21);
    b.init(22);
    a.registerHandler("score", nullptr, 0);
    b.registerHandler("score", nullptr, 0);
    Fontis* poolA = IDataHandlerImpl::getFontis(21, false);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(a.getField(), poolA->getField("score", 0, 1));
    EXPECT_NE(a.getField(), b.getField());
    a.setFieldData("score", "3");
    EXPECT_EQ(a.texts(), std::vector<std::string>{"3"});
    EXPECT_TRUE(b.calls.empty());
}

// conf_a comes first in the list, so its value for t/k is used. Keys found only in conf_b are
// still available.
TEST(RegistryMulti, TablesAndPresetsComeFromTheFolderList) {
    EXPECT_EQ(IDataHandlerImpl::lookupConversion("t", "k"), "from_a");  // first folder wins
    EXPECT_EQ(IDataHandlerImpl::lookupConversion("t", "j"), "only_b");
    PluginPreSets* p = IDataHandlerImpl::getPreSets("FeedParameter");
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->getValue(0, "paramName"), "alpha");
    EXPECT_EQ(IDataHandlerImpl::getPreSets("FeedMissing"), nullptr);
}

// A table file added after init is not seen until RefreshConvTables rereads the folders.
// Afterwards the new table is found and t/k still comes from conf_a.
TEST(RegistryMulti, RefreshConvTablesReadsTheFilesAgain) {
    writeFile("conf_b/FT_ConvTables_new.csv", "__TABLE__,fresh\nx,y\n");
    EXPECT_EQ(IDataHandlerImpl::lookupConversion("fresh", "x"), "");
    testing::internal::CaptureStdout();
    IDataHandlerImpl::RefreshConvTables();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(IDataHandlerImpl::lookupConversion("fresh", "x"), "y");
    EXPECT_EQ(IDataHandlerImpl::lookupConversion("t", "k"), "from_a");
}

}  // namespace
