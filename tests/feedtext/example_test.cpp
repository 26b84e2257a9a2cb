// The FeedText example run by kestra-host: the pool plug-in's start-up data
// reaches the headline, trimmed up to "]", upper-cased and prefixed.
#include <string>

#include "test_support/complaint_lines.h"
#include "test_support/host_process.h"

TEST(FeedTextExample, TheHeadlineShowsTheTrimmedUpperCaseText) {
    const fontis_test::HostRun run = fontis_test::runToEnd(
        {KESTRA_HOST_PROGRAM, "run", std::string(FONTIS_SOURCE_DIR) + "/examples/feedtext/feedtext.json", "--frames",
         "2", "--plugins", FONTIS_PLUGIN_DIR});
    ASSERT_EQ(run.status, 0) << run.output;
    // The text after "]" keeps its leading blank, after the prefix's own.
    EXPECT_NE(run.output.find("[frame 0] Headline: geometry TEXT.text: \">>  STORM WARNING FOR THE COAST\""),
              std::string::npos)
        << run.output;
    EXPECT_EQ(fontis_test::complaintLines(run.output), "");
}
