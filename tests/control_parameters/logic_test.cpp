// The pure parts of the parameter plug-ins: Format lines, value pieces,
// dispatcher messages and host commands.
#include <gtest/gtest.h>

#include "DispatcherMessage.h"
#include "FeedParameterParams.h"
#include "ParameterCommand.h"
#include "TargetFormat.h"
#include "kestra/plugin_abi.h"

namespace mp = feedmultiparam;
namespace fd = feeddispatcher;
namespace fp = feedparameter;

TEST(MultiParamFormat, LinesFromWords) {
    using L = mp::LineSpec;
    // Each Format word names a line kind and is followed by one axis word, or by two names for
    // GEOMETRY and COMMAND; an unknown axis word gives kXYZ, while IGNORE and ACTIVE take no
    // second word.
    const auto kind = [](mp::Kind k) { return L{k, mp::kXYZ, "", ""}; };
    struct Case {
        const char* format;
        std::vector<L> lines;
    } const cases[] = {
        {"POSITION X GEOMETRY Text text", {{mp::kPosition, mp::kX, "", ""}, {mp::kGeometry, mp::kXYZ, "Text", "text"}}},
        {"ROTATION XZ\n\tSCALING nonsense CENTER YZ",
         {{mp::kRotation, mp::kXZ, "", ""}, {mp::kScaling, mp::kXYZ, "", ""}, {mp::kCenter, mp::kYZ, "", ""}}},
        {"IGNORE ACTIVE COMMAND A*B SET",
         {kind(mp::kIgnore), kind(mp::kActive), {mp::kCommand, mp::kXYZ, "A*B", "SET"}}},
        // An unknown kind still takes a second word.
        {"BOGUS Y ACTIVE", {kind(mp::kIgnore), kind(mp::kActive)}},
        // Parsing ends where a word is missing.
        {"ACTIVE FUNCTION Only", {kind(mp::kActive)}},
        {"POSITION", {}},
        {"", {}},
    };
    // Each format must give exactly these lines in order; the format text is streamed so a failing
    // case names itself.
    for (const Case& k : cases) EXPECT_EQ(mp::parseFormat(k.format), k.lines) << k.format;
    // A name longer than a line keeps makes an ignored line.
    const auto lines = mp::parseFormat("GEOMETRY " + std::string(50, 'n') + " text ACTIVE");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].kind, mp::kIgnore);
    EXPECT_EQ(lines[1].kind, mp::kActive);
}

TEST(MultiParamFormat, PiecesAndNumbers) {
    // Pieces are trimmed of blanks, tabs and line ends; an empty separator cuts at every blank, so
    // two blanks give an empty middle piece, and an empty value still gives one piece.
    EXPECT_EQ(mp::cutValue(" a |\r\n b\t|c ", "|"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(mp::cutValue("a  b", ""), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(mp::cutValue("", "|"), (std::vector<std::string>{""}));
    EXPECT_EQ(mp::cutValue("x;y", ";;"), (std::vector<std::string>{"x", "y"}));
    // Only the first three numbers are kept, so the fourth, 4, is dropped; text with no number
    // gives an empty list.
    EXPECT_EQ(mp::numbersOf("1 2.5 -3 4"), (std::vector<float>{1, 2.5f, -3}));
    EXPECT_EQ(mp::numbersOf("abc"), (std::vector<float>{}));
}

TEST(DispatcherMessage, CodeAndArgument) {
    struct Case {
        const char* value;
        std::uint64_t code;
        const char* argument;
    } const cases[] = {
        {"DATA a=1;", 0x44415441u, "a=1;"},
        {"RB", 0x5242u, ""},
        {"RBLDX   7 8", 0x52424C44u, "7 8"},
        {"", 0u, ""},
        {"  lead", 0u, "lead"},
        {"SVAL\tname||||v", 0x5356414Cu, "name||||v"},
    };
    // The code comes from at most four leading characters; anything past them up to the blanks is
    // dropped, and a leading blank gives code 0 with the trimmed rest as argument.
    for (const Case& k : cases) {
        const fd::Message m = fd::parseMessage(k.value);
        EXPECT_EQ(m.code, k.code) << k.value;
        EXPECT_EQ(m.argument, k.argument) << k.value;
    }
    EXPECT_TRUE(fd::takesNumber(KESTRA_CODE('R', 'B', 'L', 'D')));
    EXPECT_TRUE(fd::takesNumber(KESTRA_CODE('P', 'R', 'N', 'T')));
    EXPECT_FALSE(fd::takesNumber(KESTRA_CODE('D', 'A', 'T', 'A')));
    // numberOf reads a leading integer and gives 0 when there is none.
    EXPECT_EQ(fd::numberOf("12 rest"), 12);
    EXPECT_EQ(fd::numberOf("none"), 0);
}

TEST(ParameterCommand, FormsAndRefusals) {
    fp::CommandTarget t{fp::kFunction, 12, "FeedText", "Prefix"};
    // A null value turns SET into INVOKE; a scene script is addressed as SCRIPT*INSTANCE.
    EXPECT_EQ(fp::buildCommand(t, "x y"), "-1 #12*FUNCTION*FeedText*Prefix SET x y");
    EXPECT_EQ(fp::buildCommand(t, nullptr), "-1 #12*FUNCTION*FeedText*Prefix INVOKE");
    t.target = fp::kSceneScript;
    EXPECT_EQ(fp::buildCommand(t, "1"), "-1 #12*SCRIPT*INSTANCE*Prefix SET 1");
    std::string why;
    // A refusal returns false and, when asked, fills in why.
    EXPECT_FALSE(fp::buildCommand(t, "a\nb", &why));
    EXPECT_FALSE(why.empty());
    t.paramName = "two words";
    EXPECT_FALSE(fp::buildCommand(t, "1"));
    t = {fp::kFunction, 12, "Bad\"Name", "p"};
    EXPECT_FALSE(fp::buildCommand(t, "1"));
    // 9 is no known target kind, so even a plain function name is refused.
    t.target = 9;
    t.functionName = "F";
    EXPECT_FALSE(fp::buildCommand(t, "1"));
}
