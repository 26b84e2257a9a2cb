// The feature logic of the material, image and texture plug-ins: the
// material table's text and file forms, material words, gradients, image
// names and texture words.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Gradient.h"
#include "ImageName.h"
#include "MaterialWords.h"
#include "TableFile.h"
#include "TextureWords.h"
#include "fontis_shared/MaterialTable.h"

namespace {

// Reads in binary mode, so the CRLF pairs and the trailing NUL byte of a table file come back byte
// for byte. A path that cannot be opened yields an empty string.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The process id in the folder name keeps apart test runs that share one temporary folder.
// create_directories succeeds when the folder already exists, so a second call with the same name
// reuses it.
std::filesystem::path tempDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("fontis_output_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

// ---- the material table ----

TEST(MaterialTableText, FreshTableFileIsByteExact) {
    const fontis::MaterialTable table{};
    const std::string file = fontis::materialTableFile(table);
    ASSERT_FALSE(file.empty());
    // The file form carries one NUL byte after its last CRLF; the stored text form further down
    // has none.
    EXPECT_EQ(file.back(), '\0');
    // The fields are, in order: index, two spaces, enlighted, ambient, diffuse, specular,
    // emission, alpha and shininess. Hex words drop leading zeros, so the fresh ambient prints as
    // ff. The line is 34 characters, and CRLF makes it 36.
    EXPECT_EQ(file.substr(0, 36), "0  1 ff ffffffff 7f7f7fff ff 1 0.2\r\n");
    std::size_t lines = 0;
    // Each search resumes two bytes past the pair just found, so every CRLF counts once. 256 lines
    // means one line per entry, with no blank line before the trailing NUL.
    for (std::size_t at = file.find("\r\n"); at != std::string::npos; at = file.find("\r\n", at + 2)) ++lines;
    EXPECT_EQ(lines, 256u);
    // Entry 255 is written unpadded in decimal. Its line is preceded by a CRLF and closed by one
    // before the NUL.
    EXPECT_NE(file.find("\r\n255  1 ff ffffffff 7f7f7fff ff 1 0.2\r\n"), std::string::npos);
    // The stored form: line feeds, nothing after the last line.
    const std::string text = fontis::materialTableText(table, "\n");
    EXPECT_EQ(text.substr(0, 35), "0  1 ff ffffffff 7f7f7fff ff 1 0.2\n");
    // The text ends in a line feed, not a NUL, and holds no carriage return anywhere.
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

TEST(MaterialTableText, ColoursAreWrittenByteReversedAndFloatsInSixDigits) {
    fontis::MaterialTable table{};
    table[3].ambient = 0x80000000u;  // alpha 128, black
    table[3].diffuse = 0x800000FFu;  // red, alpha 128
    table[3].alpha = 50.196078f;
    table[3].shininess = 0.5f;
    const std::string text = fontis::materialTableText(table, "\n");
    // Each colour is written byte-reversed. Ambient 0x80000000 becomes 0x00000080 and prints as
    // 80, and diffuse 0x800000FF prints as ff000080. Alpha 50.196078 is 128/255 times 100, which
    // prints with six significant digits as 50.1961.
    EXPECT_NE(text.find("\n3  1 80 ff000080 7f7f7fff ff 50.1961 0.5\n"), std::string::npos);
    // All four bytes swap. Reading applies the same swap, so memory and text are each other's
    // mirror.
    EXPECT_EQ(fontis::reverseBytes(0x11223344u), 0x44332211u);
}

TEST(MaterialTableText, ReadingChangesOnlyTheEntriesNamed) {
    fontis::MaterialTable table{};
    // The return value counts the entries read, here one.
    EXPECT_EQ(fontis::readMaterialTable("7  0 11223344 55667788 99aabbcc ddeeff00 50.5 1\n", table), 1);
    EXPECT_EQ(table[7].enlighted, 0);
    // Every hex word is reversed on the way in: 11223344 in the text becomes 0x44332211, and
    // emission ddeeff00 becomes 0x00FFEEDD.
    EXPECT_EQ(table[7].ambient, 0x44332211u);
    EXPECT_EQ(table[7].diffuse, 0x88776655u);
    EXPECT_EQ(table[7].specular, 0xCCBBAA99u);
    EXPECT_EQ(table[7].emission, 0x00FFEEDDu);
    EXPECT_FLOAT_EQ(table[7].alpha, 50.5f);
    EXPECT_FLOAT_EQ(table[7].shininess, 1.0f);
    // Neighbours 6 and 8 still equal a default-built entry, so a line touches only the entry its
    // index names.
    const fontis::MaterialEntry fresh{};
    EXPECT_EQ(table[6].diffuse, fresh.diffuse);
    EXPECT_EQ(table[8].ambient, fresh.ambient);
}

TEST(MaterialTableText, ReadingRoundTripsAWholeTable) {
    fontis::MaterialTable table{};
    for (int i = 0; i < fontis::kMaterialTableSize; ++i) {
        // The uint32 product wraps modulo 2^32 for large i, so the high bytes take many different
        // values.
        table[i].diffuse = 0x01020304u * static_cast<std::uint32_t>(i);
        // Quarters up to 63.75 need at most four significant digits, so the six-digit float text
        // holds them exactly.
        table[i].alpha = static_cast<float>(i) / 4;
        table[i].enlighted = i % 2;
    }
    fontis::MaterialTable back{};
    // Reading the file form, CRLF pairs and trailing NUL included, gives back all 256 entries.
    EXPECT_EQ(fontis::readMaterialTable(fontis::materialTableFile(table), back), 256);
    for (int i = 0; i < fontis::kMaterialTableSize; ++i) {
        EXPECT_EQ(back[i].diffuse, table[i].diffuse) << i;
        EXPECT_FLOAT_EQ(back[i].alpha, table[i].alpha) << i;
        EXPECT_EQ(back[i].enlighted, table[i].enlighted) << i;
    }
}

TEST(MaterialTableText, ReadingStopsAtTheFirstFieldThatCannotBeRead) {
    struct Case {
        const char* text;
        // Out-of-range indexes such as 300 and -1 are parsed and skipped without counting, so
        // reading goes on to entry 5. A field that fails ends reading with the count reached so
        // far: 1e999, a ten-digit hex word, a 20-digit index, a cut-off line or stray text.
        int read;
    } const cases[] = {
        {"", 0},
        {"300  1 ff ff ff ff 1 0.2\n5  0 ff ff ff ff 1 0.2\n", 1},  // out of range: skipped, reading goes on
        {"-1  1 ff ff ff ff 1 0.2\n5  0 ff ff ff ff 1 0.2\n", 1},
        {"5  0 ff ff ff ff 1 0.2\n6  0 ff ffffffffff ff ff 1 0.2\n", 1},  // a word wider than a colour
        {"5  0 ff ff ff ff 1e999 0.2\n", 0},                              // no float holds it
        {"5  0 ff ff ff\n", 0},                                           // cut short
        {"5  0 ff ff ff ff 1 0.2 garbage 6  0 ff ff ff ff 1 0.2", 1},
        {"99999999999999999999 0 ff ff ff ff 1 0.2", 0},
    };
    for (const Case& c : cases) {
        fontis::MaterialTable table{};
        EXPECT_EQ(fontis::readMaterialTable(c.text, table), c.read) << c.text;
        // Entry 6 starts with enlighted 1. In the overwide-colour case its 0 is read before the
        // failing field, yet it stays 1, so a line that breaks off changes nothing. In the garbage
        // case, reading never reaches entry 6.
        EXPECT_EQ(table[6].enlighted, 1) << c.text;
    }
}

TEST(MaterialTableFile, SavesAndLoadsRealFiles) {
    const auto dir = tempDir("fmx");
    fontis::MaterialTable table{};
    table[9].emission = 0xFF00FF00u;
    std::string problem;
    // Failure comes back through the bool and the problem string, which the assertion prints.
    ASSERT_TRUE(feedmaterialtable::saveTableFile((dir / "t.fmx").string(), table, &problem)) << problem;
    // The saved file equals materialTableFile byte for byte, NUL included.
    EXPECT_EQ(readFile(dir / "t.fmx"), fontis::materialTableFile(table));
    fontis::MaterialTable back{};
    ASSERT_TRUE(feedmaterialtable::loadTableFile((dir / "t.fmx").string(), back, &problem)) << problem;
    EXPECT_EQ(back[9].emission, 0xFF00FF00u);

    // Missing and oversized files change nothing and say why.
    fontis::MaterialTable untouched{};
    EXPECT_FALSE(feedmaterialtable::loadTableFile((dir / "missing.fmx").string(), untouched, &problem));
    EXPECT_NE(problem.find("cannot read"), std::string::npos);
    {
        std::ofstream big(dir / "big.fmx", std::ios::binary);
        // The file is a valid entry 9 line followed by kMaxTableFile spaces, so it is longer than
        // the limit.
        big << "9  0 1 1 1 1 1 1\n" << std::string(feedmaterialtable::kMaxTableFile, ' ');
    }
    EXPECT_FALSE(feedmaterialtable::loadTableFile((dir / "big.fmx").string(), untouched, &problem));
    EXPECT_NE(problem.find("too large"), std::string::npos);
    // Entry 9 keeps enlighted 1 although the file's first line sets it to 0, so the size check
    // refuses the file before any entry is read.
    EXPECT_EQ(untouched[9].enlighted, 1);
    // The parent folders do not exist and saving does not create them, so the call returns false.
    EXPECT_FALSE(feedmaterialtable::saveTableFile((dir / "no" / "such" / "t.fmx").string(), table, &problem));
    // Removes the whole folder with every file the test wrote.
    std::filesystem::remove_all(dir);
}

// ---- material words ----

TEST(MaterialWords, KeywordsAreFourLettersInOneCase) {
    using feedmaterial::Keyword;
    struct Case {
        const char* word;
        Keyword keyword;
    } const cases[] = {
        {"COLOR", Keyword::Color},     {"colo", Keyword::Color},        {"AMBIENT", Keyword::Ambient},
        {"diffuse", Keyword::Diffuse}, {"SPECULAR", Keyword::Specular}, {"emission", Keyword::Emission},
        {"ALPHA", Keyword::Alpha},     {"MATE", Keyword::Material},     {"MATERIAL*gold", Keyword::Material},
        {"Color", Keyword::None},      {"COL", Keyword::None},          {"255", Keyword::None},
        {"dIFF", Keyword::None},
    };
    // The first four letters decide. All capitals or all lower case match, so colo, COLOR and
    // MATERIAL*gold all match. Three letters (COL), mixed case (Color, dIFF) or digits give None.
    for (const Case& c : cases) EXPECT_EQ(feedmaterial::keywordOf(c.word), c.keyword) << c.word;
}

TEST(MaterialWords, ColourFormatsGiveTheirBytes) {
    using feedmaterial::ColorFormat;
    struct Case {
        std::vector<std::string> words;
        ColorFormat format;
        // The expected bytes; -1 marks a channel the words did not give.
        int r, g, b, a;
    } const cases[] = {
        {{"255", "0", "0"}, ColorFormat::IntRGB, 255, 0, 0, -1},
        {{"256", "257", "-1"}, ColorFormat::IntRGB, 0, 1, 255, -1},  // modulo 256
        {{"12"}, ColorFormat::IntRGB, 12, -1, -1, -1},               // missing ones stay
        {{"0.5", "1", "2"}, ColorFormat::FloatRGB, 127, 255, 255, -1},
        {{"nan", "-1", "0"}, ColorFormat::FloatRGB, 0, 0, 0, -1},
        {{"ff000080"}, ColorFormat::HexRGBA, 255, 0, 0, 128},
        {{"ff0000"}, ColorFormat::HexRGBA, 255, 0, 0, -1},
        {{"1ff000080"}, ColorFormat::HexRGBA, 255, 0, 0, 128},  // low 32 bits
        {{"80ff0000"}, ColorFormat::HexARGB, 255, 0, 0, 128},
        {{"ALPHA"}, ColorFormat::HexARGB, -1, -1, -1, -1},  // a keyword is no argument
    };
    for (const Case& c : cases) {
        std::size_t at = 0;
        // at is the index of the first argument word. IntRGB takes each number modulo 256: 256
        // gives 0, 257 gives 1 and -1 gives 255. FloatRGB scales by 255, truncates and clamps: 0.5
        // gives 127, 2 gives 255, and nan or -1 give 0. HexRGBA reads the low 32 bits as red,
        // green, blue, alpha; a six-digit word leaves alpha at -1. HexARGB reads alpha first.
        const feedmaterial::ColorArgs args = feedmaterial::readColorArgs(c.words, at, c.format);
        EXPECT_EQ(args.red, c.r) << c.words[0];
        EXPECT_EQ(args.green, c.g) << c.words[0];
        EXPECT_EQ(args.blue, c.b) << c.words[0];
        EXPECT_EQ(args.alpha, c.a) << c.words[0];
    }
}

TEST(MaterialWords, ByteOrdersOfTheHostWords) {
    using feedmaterial::Keyword;
    // The fields are red, green, blue, alpha; -1 leaves that byte of the word as it is.
    const feedmaterial::ColorArgs red{255, 0, 0, -1};
    // ambient..emission: alpha, blue, green, red from the lowest byte.
    EXPECT_EQ(feedmaterial::applyColor(Keyword::Diffuse, 0x000000FFu, red), 0xFF0000FFu);
    // the main colour: red, green, blue, alpha from the lowest byte.
    EXPECT_EQ(feedmaterial::applyColor(Keyword::Color, 0xFF000000u, red), 0xFF0000FFu);
    // Only alpha is given, so only the low byte changes, from 0x44 to 0x80.
    EXPECT_EQ(feedmaterial::applyColor(Keyword::Ambient, 0x11223344u, {-1, -1, -1, 0x80}), 0x11223380u);
}

namespace {

// What a run of material words did, in order.
struct Recorder {
    std::vector<std::string> steps;
    // One word per colour keyword, indexed by the keyword's value minus one. All start at zero, so
    // getColor returns 0 for a colour not yet set.
    std::uint32_t words[6] = {};
    feedmaterial::MaterialTarget target() {
        feedmaterial::MaterialTarget t;
        t.getColor = [this](feedmaterial::Keyword k) { return words[static_cast<int>(k) - 1]; };
        t.setColor = [this](feedmaterial::Keyword k, std::uint32_t w) {
            words[static_cast<int>(k) - 1] = w;
            char text[32];
            // The entry shows the keyword number and eight hex digits; for example,
            // colour3=ff000000 is the diffuse word.
            std::snprintf(text, sizeof text, "colour%d=%08x", static_cast<int>(k), w);
            steps.push_back(text);
        };
        t.setAlpha = [this](float a) {
            // Alpha is logged times 1000 and rounded, so 70 appears as 70000 and 128/255 times 100
            // as 50196.
            steps.push_back("alpha=" + std::to_string(static_cast<int>(std::lround(a * 1000))));
        };
        t.setMaterial = [this](const std::string& name) { steps.push_back("material=" + name); };
        return t;
    }
};

}  // namespace

TEST(MaterialWords, CommandsRunInOrderWithARunningAlpha) {
    using feedmaterial::ColorFormat;
    struct Case {
        const char* text;
        ColorFormat format;
        std::vector<std::string> steps;
    } const cases[] = {
        // colour 4 is specular; alpha set again to the current one (70).
        {"SPEC 0.5 0.5 0.5 ALPHA 30", ColorFormat::FloatRGB, {"colour4=7f7f7f00", "alpha=70000", "alpha=30000"}},
        {"DIFF 255 ALPHA 30", ColorFormat::IntRGB, {"colour3=ff000000", "alpha=70000", "alpha=30000"}},
        {"ALPHA 30 DIFF 255 0 0", ColorFormat::IntRGB, {"alpha=30000", "colour3=ff000000", "alpha=30000"}},
        {"DIFFUSE ff000080", ColorFormat::HexRGBA, {"colour3=ff000080", "alpha=50196"}},
        {"MATE MATERIAL*gold leaf DIFF 1 2 3",
         ColorFormat::IntRGB,
         {"material=MATERIAL*gold_leaf", "colour3=01020300", "alpha=70000"}},
        {"MATE short", ColorFormat::IntRGB, {}},
        {"MATE MATERIAL*ok", ColorFormat::IntRGB, {"material=MATERIAL*ok"}},
        {"hello DIFF 1 2 3", ColorFormat::IntRGB, {}},
        {"ALPHA nan DIFF 1", ColorFormat::IntRGB, {"colour3=01000000", "alpha=70000"}},
    };
    for (const Case& c : cases) {
        Recorder r;
        // The run starts from alpha 70. Colours start from the current word, so DIFF 255 on a zero
        // word gives ff000000. After every colour the run sets the alpha again to its running
        // value. A hex alpha byte changes that value first (0x80 gives 50.196), and an ALPHA word
        // changes it too; ALPHA nan is skipped. MATE joins its words up to the next keyword with
        // underscores, and a short name such as short is dropped. A first word that is no keyword
        // (hello) stops everything.
        feedmaterial::runMaterialWords(c.text, c.format, 70.0f, r.target());
        EXPECT_EQ(r.steps, c.steps) << c.text;
    }
}

// ---- gradients ----

TEST(Gradient, PositionInTheDataRange) {
    struct Case {
        double x, low, high, c;
    } const cases[] = {
        {50, 0, 100, 0.5}, {-10, 0, 100, 0},   {200, 0, 100, 1}, {5, 5, 5, 0},          {6, 5, 5, 1},
        {4, 5, 5, 0},      {75, 100, 0, 0.25}, {NAN, 0, 100, 0}, {INFINITY, 0, 100, 1},
    };
    // The position is clamped to 0..1. For example, 75 in the range 100..0 gives (75-100)/(0-100)
    // = 0.25. NaN gives 0 and infinity gives 1. In the empty range 5..5, the values 4 and 5 give 0
    // and 6 gives 1.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(feedmaterialgradient::rangePosition(c.x, c.low, c.high), c.c) << c.x << " " << c.low;
}

TEST(Gradient, HueRunsLinearlyBetweenTheColours) {
    // These words hold red in the lowest byte and alpha in the top, so 0xFF0000FF is opaque red
    // and 0xFFFF0000 is opaque blue.
    const std::uint32_t red = 0xFF0000FFu, blue = 0xFFFF0000u;
    struct Case {
        double c;
        int r, g, b;
    } const cases[] = {{0, 255, 0, 0}, {0.5, 0, 255, 0}, {1, 0, 0, 255}};
    for (const Case& c : cases) {
        // Hue runs from red at 0 degrees to blue at 240, so halfway is 120, pure green (0, 255,
        // 0), not the (127, 0, 127) a bytewise mix would give.
        const feedmaterialgradient::Rgba out = feedmaterialgradient::interpolate(red, blue, c.c);
        EXPECT_EQ(out.red, c.r) << c.c;
        EXPECT_EQ(out.green, c.g) << c.c;
        EXPECT_EQ(out.blue, c.b) << c.c;
        EXPECT_EQ(out.alpha, 255) << c.c;
    }
    // Grey stays grey; alpha bytes interpolate.
    const auto grey = feedmaterialgradient::interpolate(0x00808080u, 0xFF808080u, 0.5);
    EXPECT_EQ(grey.red, 128);
    EXPECT_EQ(grey.blue, 128);
    // Alpha bytes mix directly: halfway between 0 and 255 is 127.5, kept as 127.
    EXPECT_EQ(grey.alpha, 127);
}

TEST(Gradient, PaletteIndexStaysInTheRow) {
    // 0.5 across 0..100 picks pixel 127 of a 256-wide row, and 1 picks the last pixel, 255.
    EXPECT_EQ(feedmaterialgradient::paletteIndex(0.5, 0, 100, 256), 127);
    EXPECT_EQ(feedmaterialgradient::paletteIndex(1, 0, 100, 256), 255);
    EXPECT_EQ(feedmaterialgradient::paletteIndex(0.5, 0, 100, 1), 0);
    // Widths 1 and 0 both give 0, so an empty row never yields a negative index.
    EXPECT_EQ(feedmaterialgradient::paletteIndex(0.5, 0, 100, 0), 0);
    // The range 100..400 reaches past the row, so the index stops at the last pixel, 9. The range
    // -50..0 stops at 0 at the low end.
    EXPECT_EQ(feedmaterialgradient::paletteIndex(1, 100, 400, 10), 9);  // clamped
    EXPECT_EQ(feedmaterialgradient::paletteIndex(0, -50, 0, 10), 0);
}

// ---- image names ----

TEST(ImageName, KindsAndBuiltNames) {
    using feedimage::ImageKind;
    struct Case {
        const char* value;
        const char* prefix;
        bool folder;
        const char* suffix;
        ImageKind kind;
        const char* text;
    } const cases[] = {
        {"de", "flags", false, "", ImageKind::Pool, "IMAGE*flagsde"},
        {"de", "flags", true, "", ImageKind::Pool, "IMAGE*flags/de"},
        {"de", "flags", true, ".png", ImageKind::Pool, "IMAGE*flags/de.png"},
        {"de", "", true, "", ImageKind::Pool, "IMAGE*de"},
        {"IMAGE*x", "flags", true, ".png", ImageKind::Pool, "IMAGE*x"},
        {"BUILT_IN*white", "p", false, "", ImageKind::BuiltIn, "BUILT_IN*white"},
        {"IMAGE*", "", false, "", ImageKind::Pool, "IMAGE*IMAGE*"},
        {"http://a/b.png", "flags", false, "", ImageKind::Web, "http://a/b.png"},
        {"https://a/b.png", "", false, "", ImageKind::Web, "https://a/b.png"},
        {"http:", "", false, "", ImageKind::Pool, "IMAGE*http:"},
        {"/pics/a.png", "", false, "", ImageKind::File, "/pics/a.png"},
        {"C:/pics/a.png", "", false, "", ImageKind::File, "C:/pics/a.png"},
        {"\\\\server\\a.png", "", false, "", ImageKind::File, "\\\\server\\a.png"},
        {"a.png", "/pics", true, "", ImageKind::File, "/pics/a.png"},
    };
    for (const Case& c : cases) {
        const feedimage::ImageName n = feedimage::imageNameOf(c.value, c.prefix, c.folder, c.suffix);
        EXPECT_EQ(n.kind, c.kind) << c.value;
        EXPECT_EQ(n.text, c.text) << c.value;
    }
    // Spaces and line feeds are stripped from both ends.
    EXPECT_EQ(feedimage::trimValue("  de\n\n"), "de");
    // The path goes in double quotes, so its space stays inside one argument.
    EXPECT_EQ(feedimage::imageSetCommand(12, "/a b.png"), "0 #12*IMAGE SET \"/a b.png\"");
}

// ---- texture words ----

TEST(TextureWords, CommandsAndTheirArguments) {
    using feedtexture::TextureCommand;
    // Command words match whole in all capitals or all lower case (text, mapt, ENVT), and each
    // step keeps its argument words.
    const auto steps = feedtexture::readTextureWords("text IMAGE*a mapt 2 ENVT 8448");
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].command, TextureCommand::Text);
    EXPECT_EQ(steps[0].args, std::vector<std::string>{"IMAGE*a"});
    EXPECT_EQ(steps[1].command, TextureCommand::Mapt);
    EXPECT_EQ(steps[2].args, std::vector<std::string>{"8448"});

    struct Case {
        const char* text;
        std::size_t steps;
    } const cases[] = {
        {"Mapt 2", 0},               // mixed case is no command
        {"POSX 1 bogus POSY 2", 1},  // a word that is no command ends it
        {"IMGS 10", 0},              // missing argument
        {"DRAW 1 2 3 COLO 2 SCAX 4", 3},
        {"", 0},
    };
    // Reading stops at the first word that is no command, and a command short of its arguments is
    // dropped. DRAW takes three words, COLO and SCAX one each, and IMGS more than one.
    for (const Case& c : cases) EXPECT_EQ(feedtexture::readTextureWords(c.text).size(), c.steps) << c.text;
    // Only the first 511 characters are read.
    const std::string longValue = "POSX 1" + std::string(600, ' ') + "POSY 2";
    // POSY starts at character 606, past the 511 read, so only POSX remains.
    EXPECT_EQ(feedtexture::readTextureWords(longValue).size(), 1u);
}

TEST(MaterialTableText, TheLongestTableFitsTheStoredText) {
    // Every field at its widest: the stored text must fit the host's
    // multi-line text (the plug-in refuses rather than cut it).
    fontis::MaterialTable table{};
    for (fontis::MaterialEntry& e : table) {
        // INT32_MIN prints as 11 characters, the widest an int field can be.
        e.enlighted = INT32_MIN;
        e.ambient = e.diffuse = e.specular = e.emission = 0x10101010u;
        // The colour words keep eight hex digits after reversal, and this float prints as
        // -1.17549e-38, twelve characters.
        e.alpha = e.shininess = -1.17549e-38f;
    }
    const std::string text = fontis::materialTableText(table, "\n");
    // Entry 255's line is then 79 bytes with its line feed, about 20100 bytes for the whole table:
    // above 16000 and below 65535.
    EXPECT_GT(text.size(), 16000u);
    EXPECT_LT(text.size(), 65535u);
}
