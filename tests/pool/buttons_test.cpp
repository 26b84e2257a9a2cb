// The pool plug-in's push buttons, and the dump file.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "pool_test_support.h"

using namespace pool_test;
namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PoolButtonTest : public PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        // Each test gets its own dump folder named after the test, so no test can read a file that
        // another one wrote.
        folder = fs::current_path() / "dumps" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Emptied first, so a dump left by an earlier run cannot satisfy the checks.
        fs::remove_all(folder);
        ::setenv("FONTIS_DUMP_DIR", folder.c_str(), 1);
    }
    void TearDown() override { ::unsetenv("FONTIS_DUMP_DIR"); }
    fs::path folder;
};

}  // namespace

// Two presses write to the same file: the second dump replaces the first, so "first" must be gone
// and the text must be one whole block from "Fontis ={" to the closing "}".
TEST_F(PoolButtonTest, DumpWritesOnlyTheLastDumpAndTheConsoleCopy) {
    set("Data", "string:dumped=first");
    ASSERT_TRUE(h->press_button(fontis, "Dump"));
    set("Data", "dumped=second");
    ASSERT_TRUE(h->press_button(fontis, "Dump"));
    const fs::path file = folder / "fontis_dump.txt";
    const std::string text = readFile(file);
    EXPECT_EQ(text.rfind("Fontis ={\n", 0), 0u) << text;
    EXPECT_NE(text.find("\tdumped=second;\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("first"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 2), "}\n");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // Only the owner may read or write the dump.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_NE(h->console_text().find(text), std::string::npos) << "the console gets the same text";
}

// A symbolic link stands at the dump's name and points at another file; Dump must leave that file
// as "keep", say "cannot write", and still print its copy to the console.
TEST_F(PoolButtonTest, DumpNeverWritesThroughASymbolicLink) {
    fs::create_directories(folder);
    const fs::path victim = folder / "victim.txt";
    std::ofstream(victim) << "keep";
    fs::create_symlink(victim, folder / "fontis_dump.txt");
    set("Data", "string:linked=1");
    ASSERT_TRUE(h->press_button(fontis, "Dump"));
    EXPECT_EQ(readFile(victim), "keep");
    EXPECT_NE(h->console_text().find("cannot write"), std::string::npos) << h->console_text();
    EXPECT_NE(h->console_text().find("linked=1;"), std::string::npos) << "the console copy still goes out";
}

// With FONTIS_DUMP_DIR unset, the dump goes under XDG_DATA_HOME in "tessaly/Kestra3", and that
// folder is made open to its owner only.
TEST_F(PoolButtonTest, DumpFolderDefaultsToThePerUserDataFolder) {
    ::unsetenv("FONTIS_DUMP_DIR");
    const fs::path data = fs::current_path() / "xdg";
    fs::remove_all(data);
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ASSERT_TRUE(h->press_button(fontis, "Dump"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(fs::exists(data / "tessaly" / "Kestra3" / "fontis_dump.txt"));
    EXPECT_EQ(fs::status(data / "tessaly" / "Kestra3").permissions() & fs::perms::all, fs::perms::owner_all);
}

// DumpSpec writes the type text into the DataOutput parameter, not a file: it begins with "Fontis
// {" and has one "Value name;" line for each field.
TEST_F(PoolButtonTest, DumpSpecGoesToDataOutput) {
    set("Data", "string:spec1=1");
    ASSERT_TRUE(h->press_button(fontis, "DumpSpec"));
    const std::string out = param("DataOutput");
    EXPECT_EQ(out.rfind("Fontis {\n", 0), 0u) << out;
    EXPECT_NE(out.find("\tValue spec1;\n"), std::string::npos) << out;
    EXPECT_NE(h->console_text().find(out), std::string::npos);
}

// Copy takes k2's value once, at the press; Link keeps k4 following k2, so writing k2=8 later
// shows in k4.
TEST_F(PoolButtonTest, ClearCopyAndLink) {
    set("Data", "string:k1=1;string:k2=2;string:k3=0;string:k4=0");
    set("DataClear", "k1");
    ASSERT_TRUE(h->press_button(fontis, "Clear"));
    EXPECT_EQ(query(fontis, "k1;k2"), "k1=;\nk2=2;\n");
    set("DataCopy", "k3=k2");
    ASSERT_TRUE(h->press_button(fontis, "Copy"));
    EXPECT_EQ(query(fontis, "k3"), "k3=2;\n");
    set("DataLink", "k4=k2");
    ASSERT_TRUE(h->press_button(fontis, "Link"));
    set("Data", "k2=8");
    EXPECT_EQ(query(fontis, "k4"), "k4=8;\n");
    set("DataClear", "");
    ASSERT_TRUE(h->press_button(fontis, "Clear"));
    EXPECT_EQ(query(fontis, "k2;k3"), "k2=;\nk3=;\n") << "an empty clear text clears the whole pool";
}

// Each press must succeed, and the console must hold the three report lines.
TEST_F(PoolButtonTest, InitAndReloadButtonsReport) {
    ASSERT_TRUE(h->press_button(fontis, "Init"));
    ASSERT_TRUE(h->press_button(fontis, "ReloadConvTables"));
    ASSERT_TRUE(h->press_button(fontis, "ReloadConfig"));
    const std::string console = h->console_text();
    EXPECT_NE(console.find("Fontis Plugin: Initializing the Fontis Objects...\n"), std::string::npos);
    EXPECT_NE(console.find("Fontis Plugin: Reloading Config Files...\n"), std::string::npos);
    EXPECT_NE(console.find("Fontis Plugin: Reseting all the typed Fontis Objects...\n"), std::string::npos);
}
