// The real FeedReader module in the stand-in host reading a SQLite file and
// an Excel sheet: the records reach the pool and the console; an Excel sheet
// name that holds ']' is refused without a request, as a failed read.
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "SqlTestSupport.h"
#include "fontis/DataField.h"
#include "fontis/Fontis.h"
#include "fontis/IDataHandlerImpl.h"
#include "kestra/stand_in.h"

using kestra::host::Id;
using kestra::host::kNone;
using kestra::host::StandIn;

namespace {

StandIn& host() {
    static bool loaded = [] {
        std::string error;
        IDataHandlerImpl::init();
        if (!StandIn::get().load_plugin(std::string(FONTIS_PLUGIN_DIR) + "/FeedReader.so", &error))
            ADD_FAILURE() << error;
        return true;
    }();
    (void)loaded;
    return StandIn::get();
}

class SqlReaderHost : public ::testing::Test {
protected:
    void SetUp() override {
        h = &host();
        database = (std::filesystem::current_path() / "host.db").string();
        std::filesystem::remove(database);
        sql_test::runStatements("Driver=SQLite3;Database=" + database, sql_test::sqliteTables());
        scene = h->create_scene("Show/Sql");
        Fontis* p = pool();
        ASSERT_NE(p, nullptr);
        for (const char* path : {"string:T", "string:R_READER_NUM_RECORDS", "string:R_READER_CONSOLE"})
            p->getField(path, 0, 1);
        p->getField("T", 0, 0)->setSize(2);
    }
    void TearDown() override {
        for (Id s : h->scenes()) h->unload_scene(s);
    }
    Fontis* pool() {
        auto context = h->enter(kNone, scene);
        return IDataHandlerImpl::getFontis(static_cast<int>(scene), false);
    }
    std::string value(const std::string& path) {
        std::string out;
        Fontis* p = pool();
        if (!p || !p->getFieldData(path.c_str(), &out)) return "<none>";
        return out;
    }
    Id reader(const std::vector<std::pair<std::string, std::string>>& params) {
        Id c = h->add_container(scene, "C");
        Id f = h->add_function(c, "FeedReader");
        for (const auto& [name, v] : params) {
            std::string error;
            EXPECT_TRUE(h->set_param(f, name, v, &error)) << name << ": " << error;
        }
        return f;
    }
    template <typename F>
    bool framesUntil(F done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            h->run_frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    StandIn* h = nullptr;
    Id scene = kNone;
    std::string database;
};

}  // namespace

TEST_F(SqlReaderHost, LoadReadsTheTableIntoThePool) {
    Fontis* p = pool();
    for (const char* path : {"node:S/string:Name", "node:S/string:Score"}) p->getField(path, 0, 1);
    Id f = reader({{"queryMode", "1"},
                   {"connStr", "Driver=SQLite3;Database=" + database},
                   {"query", "SELECT * FROM scores WHERE \"Name\" = 'B'"},
                   {"table", "S"},
                   {"mode", "2"},
                   {"show_data", "1"},
                   {"varsPrefix", "R_"}});
    h->run_frames(1);
    ASSERT_TRUE(h->press_button(f, "load"));
    ASSERT_TRUE(framesUntil([&] { return value("S/Name") == "B"; })) << value("R_READER_CONSOLE");
    EXPECT_EQ(value("S/Score"), "5");
    EXPECT_EQ(value("R_READER_CONSOLE"), R"(S={Name=""B"";Score=""5"";};)");
}

TEST_F(SqlReaderHost, ExcelModeReadsTheSheet) {
    const std::string book = (std::filesystem::current_path() / "host.xlsx").string();
    lxw_workbook* w = workbook_new(book.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(w, "Sheet1");
    worksheet_write_string(sheet, 0, 0, "Name", nullptr);
    worksheet_write_string(sheet, 0, 1, "Score", nullptr);
    worksheet_write_string(sheet, 1, 0, "A", nullptr);
    worksheet_write_number(sheet, 1, 1, 3, nullptr);
    worksheet_write_string(sheet, 2, 0, "B", nullptr);
    worksheet_write_number(sheet, 2, 1, 5, nullptr);
    ASSERT_EQ(workbook_close(w), LXW_NO_ERROR);

    Id f = reader({{"queryMode", "0"},
                   {"filename", book},
                   {"sheet", "Sheet1"},
                   {"table", "T"},
                   {"mode", "1"},
                   {"show_data", "1"},
                   {"varsPrefix", "R_"}});
    h->run_frames(1);
    ASSERT_TRUE(h->press_button(f, "load"));
    ASSERT_TRUE(framesUntil([&] { return value("R_READER_NUM_RECORDS") == "2"; })) << value("R_READER_CONSOLE");
    EXPECT_EQ(value("R_READER_CONSOLE"),
              R"(T[0]={{Name=""A"";Score=""3"";};};T[1]={{Name=""B"";Score=""5"";};};R_READER_NUM_RECORDS=2;)");
}

TEST_F(SqlReaderHost, ASheetNameWithABracketIsAFailedRead) {
    Id f = reader({{"queryMode", "0"},
                   {"filename", "book.xlsx"},
                   {"sheet", "S]x"},
                   {"table", "T"},
                   {"mode", "1"},
                   {"show_data", "1"},
                   {"varsPrefix", "R_"}});
    pool()->getField("R_READER_NUM_RECORDS", 0, 0)->setData("7");
    h->run_frames(1);
    ASSERT_TRUE(h->press_button(f, "load"));
    ASSERT_TRUE(framesUntil([&] { return value("R_READER_NUM_RECORDS") == "0"; }));
    EXPECT_EQ(value("R_READER_CONSOLE"),
              "R_READER_NUM_RECORDS=0;Invalid sheet name \"S]x\": a sheet name cannot hold ']'.\n");
}
