// What the console says about the definition files of a scene run by
// kestra-host: a type whose name a ";" inside a "#" comment has bent is
// named with the rule, and a type the scene asks for that no file defines is
// named with the files read and the folders searched.
#include <filesystem>
#include <string>
#include <vector>

#include "host_run_support.h"

namespace {

namespace fs = std::filesystem;

// An object of type `type`, showing its member `name`.
std::string scene(const std::string& type) {
    return R"({
  "scene": "Test/DefinitionMessages",
  "containers": [
    {"name": "Top", "functions": [{"plugin": "FeedObject", "params": {"FieldName": "top", "TypeStr": ")" +
           type + R"("}}],
     "children": [
       {"name": "Name", "geometry": {"type": "TEXT", "params": {"text": ""}},
        "functions": [{"plugin": "FeedText", "params": {"FieldName": "name"}}]}
     ]}
  ]
})";
}

std::string run(const fs::path& folder, const std::vector<std::string>& env = {}) {
    return fontis_test::runHost(pool_run::hostArgs(folder.string(), {"--frames", "3", "--fps", "0"}), folder.string(),
                                env);
}

// A fresh folder of the test's own.
fs::path folderFor(const std::string& name) {
    const fs::path folder = fs::current_path() / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// The ";" inside the comment ends the comment's statement there: the rest of
// the comment's line and the next line's name become the name of the type
// Club was meant to be. The console shows the odd name with the rule, and
// the scene's Club, not defined, with the file read and the folder searched.
TEST(DefinitionMessages, ATypeNameBentByACommentIsNamedWithTheRule) {
    const fs::path folder = folderFor("comment");
    pool_run::writeFile((folder / "types.ft").string(),
                        "# The clubs; the three at the top\n"
                        "Club = { string name; string points=0; };\n"
                        "Team One = { string name; };\n");
    pool_run::writeFile((folder / "scene.json").string(), scene("Club"));
    const std::string out = run(folder);

    const std::string said[] = {
        "\t\tCreating type: the three at the top\\nClub\n",
        "FeedObject: ./types.ft, line 1: the type name \"the three at the top\\nClub\" holds a line end and "
        "blanks: a type is named by all of its statement's text before \"=\", and a \";\" ends a statement even "
        "inside a \"#\" comment, the rest of whose line then belongs to the next statement (a \"//\" comment ends "
        "at its line's end alone); the type is made under this name.\n",
        "FeedObject: ./types.ft, line 3: the type name \"Team One\" holds a blank: a type is named by all of its "
        "statement's text before \"=\"",
        "FeedObject plugin: Type named \"Club\" is not defined in the FT configuration files (files read: " +
            (folder / "types.ft").string() + "; folders searched for *.ft files: " + folder.string() +
            " (the working folder))\n",
    };
    for (const std::string& s : said) EXPECT_NE(out.find(s), std::string::npos) << s << "\n" << out;
}

// No definition file where the types are looked for: the message names the
// folders searched, or the file FT_OBJECTS_FILE names that could not be read.
TEST(DefinitionMessages, AMissingTypeNamesTheFilesAndFoldersSearched) {
    const fs::path empty = folderFor("empty");
    pool_run::writeFile((empty / "scene.json").string(), scene("Quote"));
    const fs::path named = folderFor("named");
    pool_run::writeFile((named / "scene.json").string(), scene("Quote"));
    const std::string missing = (named / "quotes.ft").string();
    const std::string start = "FeedObject plugin: Type named \"Quote\" is not defined in the FT configuration files (";
    const struct {
        fs::path folder;
        std::vector<std::string> env;
        std::string said;
    } cases[] = {
        {empty,
         {},
         "files read: none; folders searched for *.ft files: " + empty.string() + " (the working folder))\n"},
        {named,
         {"FT_OBJECTS_FILE=" + missing},
         "files read: none; " + missing + ", which FT_OBJECTS_FILE names, could not be read)\n"},
    };
    for (const auto& c : cases) {
        const std::string out = run(c.folder, c.env);
        EXPECT_NE(out.find(start + c.said), std::string::npos) << c.said << "\n" << out;
    }
}

}  // namespace
