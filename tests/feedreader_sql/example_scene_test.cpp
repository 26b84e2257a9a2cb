// The SQL example runs in kestra-host: its readers query an in-memory SQLite
// database and the scene's text shows the record count.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

TEST(ScoresSqlExample, RunsInTheHost) {
    const std::string command = "cd '" FONTIS_SOURCE_DIR "/examples/scores_sql' && '" KESTRA_HOST_PROGRAM
                                "' run scores_sql.json --frames 50 --fps 25 --plugins '" FONTIS_PLUGIN_DIR "' 2>&1";
    std::FILE* out = ::popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string output;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, out)) output.append(buffer, n);
    EXPECT_EQ(::pclose(out), 0) << output;
    EXPECT_NE(output.find("Table/Count: geometry TEXT.text: \"\" -> \"3 rows\""), std::string::npos) << output;
}
