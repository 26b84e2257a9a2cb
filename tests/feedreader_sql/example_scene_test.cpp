// The SQL and Excel examples run in kestra-host from their own folders: their
// readers query an in-memory SQLite database or the example's workbook (a
// whole sheet and a cell range), every record lands in a field with room for
// it (an array of the folder's record type, a field of three elements), and
// the scenes' texts show what they read.
#include <initializer_list>
#include <string>

#include "test_support/complaint_lines.h"
#include "test_support/host_process.h"

namespace {

// Runs examples/NAME/NAME.json from its folder and expects every line in `shown`
// and no complaint.
void expectShown(const std::string& name, std::initializer_list<const char*> shown) {
    const std::string output = fontis_test::runHost(
        {KESTRA_HOST_PROGRAM, "run", name + ".json", "--frames", "50", "--fps", "25", "--plugins", FONTIS_PLUGIN_DIR},
        FONTIS_SOURCE_DIR "/examples/" + name);
    for (const char* line : shown) EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
    EXPECT_EQ(fontis_test::complaintLines(output), "");
}

TEST(ScoresSqlExample, RunsInTheHost) {
    expectShown("scores_sql", {"Table/Count: geometry TEXT.text: \"\" -> \"3 rows\"",
                               "Table/Rows/First/Name: geometry TEXT.text: \"\" -> \"Ann\"",
                               "Table/Rows/Third/Score: geometry TEXT.text: \"\" -> \"25\""});
}

TEST(ScoresExcelExample, RunsInTheHost) {
    expectShown("scores_excel", {"Table/Count: geometry TEXT.text: \"\" -> \"3 teams\"",
                                 "Table/Rows/First/Team: geometry TEXT.text: \"\" -> \"Oslo\"",
                                 "Table/Rows/Third/Points: geometry TEXT.text: \"\" -> \"25\"",
                                 "Ranking/Leader: geometry TEXT.text: \"\" -> \"Leader: Oslo\""});
}

}  // namespace
