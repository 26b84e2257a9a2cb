/*
 * Checks FontisConfig, which parses "Name=value" lines of a Fontis.ini file into settings. The
 * defaults are MultiFontis and Nof_Extra_Types 0, folder "." and three flags true. applyLine
 * returns whether the line set a known setting; readFile applies every line of a file and returns
 * false when the file can't be opened.
 */
#include "fontis/FontisConfig.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Names match at the very start of the line, case-insensitively and as prefixes, so "MultiFontisX"
// still counts. A leading '#' or blank, or no '=', refuses the line. Numbers read "x" as 0 and
// clamp overflow to 2147483647. A flag turns false only for 0, so 7 keeps it true. The folder
// loses leading blanks and tabs and trailing spaces, CR and LF but keeps a trailing tab and any
// inner '='.
TEST(FontisConfig, IniLines) {
    const struct {
        const char* line;
        bool taken;
        int multi;
        int extra;
        const char* folder;
        bool refresh, material, image;
    } cases[] = {
        {"MultiFontis=1\n", true, 1, 0, ".", true, true, true},
        {"#MultiFontis=1\n", false, 0, 0, ".", true, true, true},
        {" MultiFontis=1\n", false, 0, 0, ".", true, true, true},
        {"multifontis=1\n", true, 1, 0, ".", true, true, true},
        {"MultiFontisX=1\n", true, 1, 0, ".", true, true, true},
        {"MultiFontis 1\n", false, 0, 0, ".", true, true, true},
        {"MultiFontis= -2\r\n", true, -2, 0, ".", true, true, true},
        {"MultiFontis=x\n", true, 0, 0, ".", true, true, true},
        {"MultiFontis=99999999999\n", true, 2147483647, 0, ".", true, true, true},
        {"Nof_Extra_Types=3\n", true, 0, 3, ".", true, true, true},
        {"ConfigurationFolder=  C:\\data ;D:\\more \r\n", true, 0, 0, "C:\\data ;D:\\more", true, true, true},
        {"ConfigurationFolder=\t/x=y\t\n", true, 0, 0, "/x=y\t", true, true, true},
        {"RefreshAlways=0\n", true, 0, 0, ".", false, true, true},
        {"REFRESHALWAYS=7\n", true, 0, 0, ".", true, true, true},
        {"CheckMaterialIfExists=0", true, 0, 0, ".", true, false, true},
        {"CheckImageIfExists=0\n", true, 0, 0, ".", true, true, false},
        {"Unknown=1\n", false, 0, 0, ".", true, true, true},
    };
    for (const auto& c : cases) {
        // A fresh config for each case, so only that one line's effect is checked against the
        // defaults.
        FontisConfig cfg;
        EXPECT_EQ(cfg.applyLine(c.line), c.taken) << c.line;
        EXPECT_EQ(cfg.multiFontis, c.multi) << c.line;
        EXPECT_EQ(cfg.nofExtraTypes, c.extra) << c.line;
        EXPECT_EQ(cfg.configurationFolder, c.folder) << c.line;
        EXPECT_EQ(cfg.refreshAlways, c.refresh) << c.line;
        EXPECT_EQ(cfg.checkMaterialIfExists, c.material) << c.line;
        EXPECT_EQ(cfg.checkImageIfExists, c.image) << c.line;
    }
}

// The last line has no line end and still takes effect.
TEST(FontisConfig, ReadsFileLineByLineAndCapsFolders) {
    TempFolder dir("ini");
    const std::string longFolder(600, 'f');
    const std::string path =
        dir.write("Fontis.ini", "# settings\nMultiFontis=1\nConfigurationFolder=" + longFolder + "\nRefreshAlways=0");
    FontisConfig cfg;
    ASSERT_TRUE(cfg.readFile(path.c_str()));
    EXPECT_EQ(cfg.multiFontis, 1);
    EXPECT_FALSE(cfg.refreshAlways);
    // The 512-byte line buffer cuts the line; the folder keeps at most 511 characters.
    EXPECT_EQ(cfg.configurationFolder, std::string(511 - 20, 'f'));
    // objectFolder gives at most 199 characters of the folder.
    EXPECT_EQ(cfg.objectFolder(), std::string(199, 'f'));

    FontisConfig missing;
    // An unreadable file returns false and leaves every setting at its default.
    EXPECT_FALSE(missing.readFile((dir.path() + "/none.ini").c_str()));
    EXPECT_EQ(missing.multiFontis, 0);
}

}  // namespace
