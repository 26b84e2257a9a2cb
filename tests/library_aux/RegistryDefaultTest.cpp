// No "./Fontis.ini": the defaults, then what the first initialisation does.
// One scenario in order, since the library reads its configuration only once
// per process.

#include "fontis/Fontis.h"
#include "fontis/IDataHandlerImpl.h"
#include "fontis/PreSets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

TEST(RegistryDefault, LifeCycleWithoutConfigurationFile) {
    unsetenv("FT_OBJECTS_DIR");
    std::filesystem::remove("Fontis.ini");
    std::filesystem::remove("FT_PreSets.csv");
    std::ofstream("CapitalUnicodeData.txt", std::ios::binary)
        << "0041;LATIN CAPITAL LETTER A;Lu;0;L;;;;;N;;;;0061;\n"
           "00C4;LATIN CAPITAL LETTER A WITH DIAERESIS;Lu;0;L;0041 0308;;;;N;;;;00E4;\n";

    // Module load: one pool for all scenes, configuration unread.
    EXPECT_EQ(IDataHandlerImpl::IsMultiFontis(), -1);
    EXPECT_TRUE(IDataHandlerImpl::IsRefreshAlways());
    EXPECT_TRUE(IDataHandlerImpl::CheckMaterialIfExists());
    EXPECT_TRUE(IDataHandlerImpl::CheckImageIfExists());
    EXPECT_STREQ(IDataHandlerImpl::GetConfigurationFolder(), ".");
    testing::internal::CaptureStdout();
    Fontis* pool = IDataHandlerImpl::getFontis(5, false);
    EXPECT_EQ(IDataHandlerImpl::getFontis(7, false), pool);
    EXPECT_EQ(IDataHandlerImpl::getFontis(-1, false), pool);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_NE(pool, nullptr);
    EXPECT_STREQ(pool->getName(), "Fontis");

    // The case table is read on first use, without a full initialisation.
    wchar_t c = L'\u00E4';
    EXPECT_TRUE(IDataHandlerImpl::toUpper(&c));
    EXPECT_EQ(c, L'\u00C4');
    char16_t u = u'A';
    EXPECT_TRUE(IDataHandlerImpl::toLower(&u));
    EXPECT_EQ(u, u'a');
    EXPECT_EQ(IDataHandlerImpl::IsMultiFontis(), -1);

    // The first presets request initialises the library (banner and all) ...
    testing::internal::CaptureStdout();
    EXPECT_EQ(IDataHandlerImpl::getPreSets("FeedParameter"), nullptr);
    const std::string first = testing::internal::GetCapturedStdout();
    EXPECT_NE(first.find("\t Fontis Version: 2.13.6.1473 \n"), std::string::npos);
    EXPECT_EQ(IDataHandlerImpl::IsMultiFontis(), 0);
    // ... and a missing presets file does not make later requests initialise again.
    testing::internal::CaptureStdout();
    EXPECT_EQ(IDataHandlerImpl::getPreSets("FeedParameter"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // Still the one pool.
    EXPECT_EQ(IDataHandlerImpl::getFontis(9, true), pool);
    EXPECT_EQ(IDataHandlerImpl::GetLastSceneID(), 9);
    EXPECT_EQ(IDataHandlerImpl::lookupConversion("none", "x"), "");
}

}  // namespace
