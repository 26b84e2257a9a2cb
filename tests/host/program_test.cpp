// The kestra-host program: run, plugins, params, and messages a user can act on.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "test_support/host_process.h"

namespace {

namespace fs = std::filesystem;

// A folder with the probe modules only.
std::string probe_folder() {
    // The probe links live in a "probes" folder under the working folder, so every call rebuilds
    // the same set there; create_directories does nothing when the folder is already present.
    fs::path dir = fs::current_path() / "probes";
    fs::create_directories(dir);
    // Only these five probe modules are linked, so a run with this folder sees no real plug-in;
    // the "loaded plug-ins" message checked at the end of BadScenesGiveMessagesAUserCanActOn
    // expects exactly these names, in sorted order.
    for (const char* name : {"HostProbe", "HostProbeB", "HostProbeScene", "HostProbeGeom", "HostProbeParts"}) {
        fs::path link = dir / (std::string(name) + ".so");
        fs::remove(link);  // a link left by an older build may point elsewhere
        // create_symlink throws when the link path already exists, which is why the link is
        // removed first; the link keeps the module's file name, so the host finds each module
        // under the name it has in FONTIS_PROBE_DIR.
        fs::create_symlink(fs::path(FONTIS_PROBE_DIR) / link.filename(), link);
    }
    return dir.string();
}

// The program run to its end with these arguments: exit status and output
// (stdout and stderr).
using Result = fontis_test::HostRun;
// The program path goes in front as argument zero, so callers pass only the command and its
// options; args is taken by value, so the caller's vector stays as it was.
Result run(std::vector<std::string> args) {
    args.insert(args.begin(), KESTRA_HOST_PROGRAM);
    return fontis_test::runToEnd(args);
}

// Writes the text into the working folder, truncating any file of that name, and returns the full
// path, which the scene errors then echo back in their messages.
std::string write_file(const std::string& name, const std::string& text) {
    fs::path p = fs::current_path() / name;
    std::ofstream(p) << text;
    return p.string();
}

// A plain substring search over the mixed output, so a check passes wherever the text appears, and
// a prefix such as "[frame 0] Gauge: id: \"#" matches whatever follows it.
bool has(const Result& r, const std::string& text) { return r.output.find(text) != std::string::npos; }

// Three frames are asked for, and the output counts from frame 0, where the scene loads and the
// console logs LOAD, to "stopped after frame 3".
TEST(ProgramTest, RunsTheDemoSceneAndPrintsChanges) {
    Result r =
        run({"run", HOST_TEST_SCENES "/probe_demo.json", "--frames", "3", "--fps", "0", "--plugins", probe_folder()});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(has(r, "scene \"Demo/Probe\" loaded")) << r.output;
    EXPECT_TRUE(has(r, "[frame 0] console: HostProbe LOAD")) << r.output;
    // A change line reads "[frame N] CONTAINER: PLUGIN.PARAM: OLD -> NEW"; here Count goes from 0
    // to 1 on the first frame after the load.
    EXPECT_TRUE(has(r, "[frame 1] Score: HostProbe.Count: \"0\" -> \"1\"")) << r.output;
    // Geometry values print as "geometry TYPE.param"; the text rises one step per frame and reads
    // "score 3" at frame 3.
    EXPECT_TRUE(has(r, "[frame 3] Score: geometry TEXT.text: \"score 2\" -> \"score 3\"")) << r.output;
    EXPECT_TRUE(has(r, "stopped after frame 3")) << r.output;
}

TEST(ProgramTest, PrintsChangesOfContainerParts) {
    Result r =
        run({"run", HOST_TEST_SCENES "/probe_parts.json", "--frames", "2", "--fps", "0", "--plugins", probe_folder()});
    // ASSERT stops the test here, because with a failed run every line check below would only
    // repeat the same failure.
    ASSERT_EQ(r.status, 0) << r.output;
    // A value present at load prints once at frame 0 without an arrow; a value that first appears
    // later prints "(new) ->", as alpha and the material name do at frame 1.
    const char* lines[] = {
        "[frame 0] Logo: position: \"0 0 0\"",
        "[frame 1] Logo: position: \"0 0 0\" -> \"1 0 0\"",
        "[frame 2] Logo: rotation: \"0 0 10\" -> \"0 0 20\"",
        "[frame 2] Logo: scaling: \"1 1 1\" -> \"2 2 1\"",
        "[frame 2] Logo: center: \"0 1 0\" -> \"0 2 0\"",
        "[frame 1] Logo: alpha: (new) -> \"90\"",
        "[frame 2] Logo: alpha: \"90\" -> \"80\"",
        "[frame 2] Logo: key: \"rgb 0, key 1, auto alpha 0, alpha 100\" -> \"rgb 0, key 0, auto alpha 0, alpha 100\"",
        "[frame 2] Logo: material diffuse: \"0x10203001\" -> \"0x10203002\"",
        "[frame 1] Logo: material name: (new) -> \"Paint\"",
        "[frame 2] Logo: texture image: \"BUILT_IN*odd (odd 0x0)\" -> \"BUILT_IN*even (even 0x0)\"",
        "[frame 2] Logo: texture image size: \"16x8\" -> \"32x8\"",
    };
    // Each failure streams the missing line ahead of the whole output, so the message shows which
    // of the expected lines is absent.
    for (const char* line : lines) EXPECT_TRUE(has(r, line)) << line << "\n" << r.output;
    // Only the form with an arrow is refused, so the frame-0 listing of Logo/Still's position is
    // still allowed in the output.
    EXPECT_FALSE(has(r, "Logo/Still: position: \"0 0 0\" ->")) << "an unchanged container prints no change\n"
                                                               << r.output;
}

// Paths reach the program as they are: a scene file and a plug-in folder
// with blanks in their names, and a scene named relative to the folder the
// program starts in.
TEST(ProgramTest, PathsWithBlanksAndAWorkingFolder) {
    // Both the scene file and the plug-in link carry a blank in their names, so any split on
    // spaces between the test and the program would break the paths.
    const fs::path folder = fs::current_path() / "scene folder";
    fs::create_directories(folder);
    // overwrite_existing lets the test run again in the same working folder; without it copy_file
    // fails when the target exists.
    fs::copy_file(HOST_TEST_SCENES "/probe_demo.json", folder / "probe demo.json",
                  fs::copy_options::overwrite_existing);
    const fs::path plugins = fs::current_path() / "probe plugins";
    // remove_all clears a directory link left by an earlier run, since create_directory_symlink
    // fails when the path exists.
    fs::remove_all(plugins);
    fs::create_directory_symlink(probe_folder(), plugins);

    Result byPath = run(
        {"run", (folder / "probe demo.json").string(), "--frames", "1", "--fps", "0", "--plugins", plugins.string()});
    EXPECT_EQ(byPath.status, 0) << byPath.output;
    EXPECT_TRUE(has(byPath, "scene \"Demo/Probe\" loaded")) << byPath.output;

    // The second argument of runToEnd is the folder the program starts in; the scene is given by
    // its bare file name, so it is found only relative to that folder.
    Result relative = fontis_test::runToEnd(
        {KESTRA_HOST_PROGRAM, "run", "probe demo.json", "--frames", "1", "--fps", "0", "--plugins", plugins.string()},
        folder.string());
    EXPECT_EQ(relative.status, 0) << relative.output;
    EXPECT_TRUE(has(relative, "stopped after frame 1")) << relative.output;
}

// A folder with the pool and text plug-ins and the probes of the golden run.
std::string golden_folder() {
    // A folder apart from probe_folder, so the real pool and text plug-ins join the probes only in
    // runs that use this folder.
    fs::path dir = fs::current_path() / "golden_plugins";
    fs::create_directories(dir);
    for (const char* name :
         {"Fontis", "FeedText", "HostProbe", "HostProbeB", "HostProbeScene", "HostProbeGeom", "HostProbeParts"}) {
        fs::path link = dir / (std::string(name) + ".so");
        // Fontis and FeedText come from the built plug-ins and the others from the probe folder;
        // taking a module from the wrong folder would leave a link to no file.
        const bool real = std::string(name) == "Fontis" || std::string(name) == "FeedText";
        fs::remove(link);
        fs::create_symlink(fs::path(real ? FONTIS_PLUGIN_DIR : FONTIS_PROBE_DIR) / link.filename(), link);
    }
    return dir.string();
}

// Reads the whole file through stream-buffer iterators, so every byte, newlines included, reaches
// the string for the exact comparison.
std::string read_file(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A whole run of a small scene, byte for byte: the listing at frame 0, the
// console, the commands, the changes of parameters, geometry and parts.
TEST(ProgramTest, AWholeRunMatchesItsGoldenText) {
    Result r =
        run({"run", HOST_TEST_SCENES "/golden_run.json", "--frames", "3", "--fps", "0", "--plugins", golden_folder()});
    ASSERT_EQ(r.status, 0) << r.output;
    // The golden text sits in a golden folder beside the scenes folder; any change to the
    // program's wording, order or spacing fails this test until the golden file is changed with
    // it.
    EXPECT_EQ(r.output, read_file(HOST_TEST_SCENES "/../golden/golden_run.txt"));
}

TEST(ProgramTest, ChangesOnlyLeavesOutTheInitialListing) {
    Result all =
        run({"run", HOST_TEST_SCENES "/golden_run.json", "--frames", "3", "--fps", "0", "--plugins", golden_folder()});
    Result changes = run({"run", HOST_TEST_SCENES "/golden_run.json", "--frames", "3", "--fps", "0", "--changes-only",
                          "--plugins", golden_folder()});
    ASSERT_EQ(changes.status, 0) << changes.output;
    // The frame-0 listing of a parameter is gone, while the console line of the same frame stays.
    EXPECT_FALSE(has(changes, "[frame 0] Score: active:")) << changes.output;
    EXPECT_TRUE(has(changes, "[frame 0] console: HostProbe LOAD")) << changes.output;
    // Everything but the listing is the same.
    std::string expected;
    std::istringstream lines(all.output);
    // rfind(prefix, 0) == 0 is a starts-with test: a line is kept when it is not from frame 0, or
    // when it is a frame-0 console or command line; for example "[frame 0] Score: active: ..." is
    // dropped and "[frame 0] console: HostProbe LOAD" kept.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("[frame 0] ", 0) != 0 || line.rfind("[frame 0] console: ", 0) == 0 ||
            line.rfind("[frame 0] command: ", 0) == 0)
            expected += line + "\n";
    EXPECT_EQ(changes.output, expected);
}

// Hidden parameters are the plug-ins' bookkeeping: the pool plug-in's frame
// counter would print a change every frame. --hidden lists them.
TEST(ProgramTest, HiddenParametersOnlyWithTheSwitch) {
    // Two frames suffice, because the pool's frame counter changes once, from 0 to 1, within them.
    const std::vector<std::string> args = {
        "run", HOST_TEST_SCENES "/golden_run.json", "--frames", "2", "--fps", "0", "--plugins", golden_folder()};
    Result plain = run(args);
    std::vector<std::string> with_switch = args;
    with_switch.push_back("--hidden");
    Result hidden = run(with_switch);
    ASSERT_EQ(plain.status, 0) << plain.output;
    ASSERT_EQ(hidden.status, 0) << hidden.output;
    for (const char* line : {"[frame 0] scene: Fontis.FrameNum: \"0\"",
                             "[frame 1] scene: Fontis.FrameNum: \"0\" -> \"1\"", "[frame 0] Clock: FeedText.Magic: "}) {
        EXPECT_FALSE(has(plain, line)) << line << "\n" << plain.output;
        EXPECT_TRUE(has(hidden, line)) << line << "\n" << hidden.output;
    }
}

// A module that prints the library's banner as it loads: the banner goes to
// standard error, standard output keeps the listing alone.
TEST(ProgramTest, BannersGoToStandardError) {
    const fs::path dir = fs::current_path() / "banner_plugins";
    fs::create_directories(dir);
    // Only Feed3DObject is linked, a real plug-in whose loading prints the library's banner.
    const fs::path link = dir / "Feed3DObject.so";
    fs::remove(link);
    fs::create_symlink(fs::path(FONTIS_PLUGIN_DIR) / link.filename(), link);
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"plugins", "--plugins", dir.string()}, {"params", "Feed3DObject", "--plugins", dir.string()}}) {
        // PrintToString renders the argument vector for the failure messages, so a failure names
        // which of the two commands it came from.
        const std::string what = ::testing::PrintToString(args);
        Result both = run(args);
        // The shell runs the -c text with the program path as "$0" and the remaining arguments as
        // "$@"; exec replaces the shell, so the status is the program's own, and only stderr goes
        // to /dev/null.
        std::vector<std::string> stdout_only = {"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>/dev/null", KESTRA_HOST_PROGRAM};
        stdout_only.insert(stdout_only.end(), args.begin(), args.end());
        Result out = fontis_test::runToEnd(stdout_only);
        EXPECT_EQ(out.status, 0) << what << "\n" << out.output;
        EXPECT_TRUE(has(both, "Fontis Version")) << what << "\n" << both.output;
        EXPECT_FALSE(has(out, "Fontis Version")) << what << "\n" << out.output;
        // rfind at offset 0 returns 0 only when stdout starts with "Feed3DObject ", so nothing,
        // the banner included, may come before the listing there.
        EXPECT_EQ(out.output.rfind("Feed3DObject ", 0), 0u) << what << "\n" << out.output;
    }
}

// The ids host commands need are in the listing, and shared memory is listed
// and followed like the scene: FeedAnim writes its field at the first frame,
// FeedSHM copies it into the scene's map.
TEST(ProgramTest, ListsIdsAndFollowsSharedMemory) {
    const fs::path dir = fs::current_path() / "shared_memory_plugins";
    fs::create_directories(dir);
    // Three real plug-ins from FONTIS_PLUGIN_DIR; no probe is linked, so every line checked below
    // comes from them and the scene.
    for (const char* name : {"Fontis", "FeedAnim", "FeedSHM"}) {
        const fs::path link = dir / (std::string(name) + ".so");
        fs::remove(link);
        fs::create_symlink(fs::path(FONTIS_PLUGIN_DIR) / link.filename(), link);
    }
    Result r =
        run({"run", HOST_TEST_SCENES "/shared_memory.json", "--frames", "2", "--fps", "0", "--plugins", dir.string()});
    ASSERT_EQ(r.status, 0) << r.output;
    // The scene's id is matched whole as "#1", the container's only as a "#" prefix; FT_COMMAND is
    // listed empty in all three kinds of shared memory, and the field "gauge" shows its change at
    // frame 1.
    for (const char* line : {
             "[frame 0] scene: id: \"#1\"",
             "[frame 0] Gauge: id: \"#",
             "[frame 0] scene shared memory: FT_COMMAND: \"\"",
             "[frame 0] global shared memory: FT_COMMAND: \"\"",
             "[frame 0] distributed shared memory: FT_COMMAND: \"\"",
             "[frame 1] scene shared memory: gauge: \"\" -> \"s:0.500000\"",
         })
        EXPECT_TRUE(has(r, line)) << line << "\n" << r.output;
}

TEST(ProgramTest, VersionAndNamedPluginTypes) {
    Result version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    // KESTRA_HOST_VERSION is a string literal joined to the others at compile time; the output
    // must be exactly one line with nothing else.
    EXPECT_EQ(version.output, "kestra-host " KESTRA_HOST_VERSION "\n");
    Result list = run({"plugins", "--plugins", probe_folder()});
    // Each type prints with its number and a name; the probe folder holds a scene, a container and
    // a geometry probe, so all three types appear.
    EXPECT_TRUE(has(list, "type 4 (scene function)")) << list.output;
    EXPECT_TRUE(has(list, "type 2 (container function)")) << list.output;
    EXPECT_TRUE(has(list, "type 1 (geometry)")) << list.output;
    Result help = run({"run", "--help"});
    EXPECT_TRUE(has(help, "--changes-only")) << help.output;
    EXPECT_TRUE(has(help, "initial state")) << help.output;
    // The clock variable's help is compared as written, quotes included.
    EXPECT_TRUE(has(help, "KESTRA_HOST_CLOCK=\"START_MS\" or \"START_MS+STEP_MS\"")) << help.output;
}

TEST(ProgramTest, ListsPluginsAndParameters) {
    Result list = run({"plugins", "--plugins", probe_folder()});
    EXPECT_EQ(list.status, 0);
    // The blanks between the name and its type come from a padded column, so a change in column
    // width fails this check.
    EXPECT_TRUE(has(list, "HostProbeScene           type 4")) << list.output;
    Result params = run({"params", "HostProbe", "--plugins", probe_folder()});
    EXPECT_EQ(params.status, 0);
    // The parameter's index comes before its name, then its limits and the hidden mark on the
    // lines below.
    EXPECT_TRUE(has(params, "1   Count")) << params.output;
    EXPECT_TRUE(has(params, "0..1000")) << params.output;
    EXPECT_TRUE(has(params, "(hidden)")) << params.output;
}

TEST(ProgramTest, HelpAndUsage) {
    struct Row {
        std::vector<std::string> args;
        int code;
        const char* text;
    };
    // Help exits 0 and every usage error exits 1; an empty argument list prints the general usage
    // with status 1.
    const Row rows[] = {
        {{"--help"}, 0, "usage: kestra-host COMMAND"},
        {{"run", "--help"}, 0, "usage: kestra-host run SCENE.json"},
        {{"plugins", "--help"}, 0, "usage: kestra-host plugins"},
        {{"params", "--help"}, 0, "usage: kestra-host params PLUGIN"},
        {{}, 1, "usage: kestra-host COMMAND"},
        {{"fly"}, 1, "unknown command \"fly\""},
        {{"run", "a.json", "--frames", "x"}, 1, "--frames needs a whole number of frames, not \"x\""},
        {{"run", "a.json", "--speed", "3"}, 1, "unknown option --speed"},
        {{"run"}, 1, "run needs one scene file"},
        {{"params"}, 1, "params needs one plug-in name"},
    };
    for (const Row& row : rows) {
        const std::string args = ::testing::PrintToString(row.args);
        Result r = run(row.args);
        EXPECT_EQ(r.status, row.code) << args << "\n" << r.output;
        EXPECT_TRUE(has(r, row.text)) << args << "\n" << r.output;
    }
}

TEST(ProgramTest, BadScenesGiveMessagesAUserCanActOn) {
    const std::string plugins = probe_folder();
    // Captures the plug-in folder by reference and runs one frame of the given scene.
    auto runScene = [&](const std::string& file) {
        return run({"run", file, "--fps", "0", "--frames", "1", "--plugins", plugins});
    };
    struct Row {
        std::string file;
        std::string text;
    };
    // The folder case passes the working folder itself, and its message expects a path ending in
    // work/host_program_test, so this test depends on being started in that folder.
    const Row rows[] = {
        {"/nonexistent/scene.json", "kestra-host: /nonexistent/scene.json: cannot open the scene file"},
        {fs::current_path().string(), "work/host_program_test: a folder, not a scene file"},
        {write_file("malformed.json", "{\n  \"scene\": \"S\",\n  \"containers\": [ { \"name\": } ]\n}"),
         "malformed.json: not valid JSON at line 3, column"},
        {write_file("unknown_plugin.json",
                    R"({ "scene": "S", "containers": [ { "name": "A", "functions": [ { "plugin": "Nope" } ] } ] })"),
         "containers[0].functions[0].plugin: unknown plug-in \"Nope\""},
        {write_file("unknown_param.json",
                    R"({ "scene": "S", "functions": [ { "plugin": "HostProbeScene", "params": { "Speed": 1 } } ] })"),
         "unknown_param.json: functions[0].params.Speed: plug-in HostProbeScene has no parameter \"Speed\""},
        {write_file("huge_number.json", R"({ "scene": "S", "containers": [ { "name": "A", "active": 1e400 } ] })"),
         "kestra-host: " + (fs::current_path() / "huge_number.json").string() +
             ": not valid JSON: number overflow parsing '1e400'"},
    };
    for (const Row& row : rows) {
        Result r = runScene(row.file);
        // Every bad scene exits 2, apart from the usage errors that exit 1.
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_TRUE(has(r, row.text)) << r.output;
    }
    // rows[3] is the unknown plug-in scene and rows[4] the unknown parameter one, run again for
    // their hints; reordering the rows breaks these indices.
    Result unknown = runScene(rows[3].file);
    EXPECT_TRUE(has(unknown, "loaded plug-ins: HostProbe, HostProbeB, HostProbeGeom, HostProbeParts, HostProbeScene"))
        << unknown.output;
    Result no_param = runScene(rows[4].file);
    EXPECT_TRUE(has(no_param, "'kestra-host params HostProbeScene' lists its parameters")) << no_param.output;
    // The scene file is also missing here; the message checked is the one about the plug-in
    // folder.
    Result no_folder = run({"run", rows[0].file, "--plugins", "/nonexistent/plugins"});
    EXPECT_EQ(no_folder.status, 2);
    EXPECT_TRUE(has(no_folder, "the plug-in folder /nonexistent/plugins does not exist")) << no_folder.output;
    // An unknown plug-in given to params also exits 2, like a bad scene, not 1 like a usage error.
    Result params = run({"params", "Nope", "--plugins", probe_folder()});
    EXPECT_EQ(params.status, 2);
    EXPECT_TRUE(has(params, "unknown plug-in \"Nope\"")) << params.output;
}

}  // namespace
