#pragma once
// A workbook on disk for the scene tests, written with libxlsxwriter: sheets
// of rows whose cells are texts or numbers.

#include <xlsxwriter.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace workbook_file {

using Cell = std::variant<std::string, double>;
using Rows = std::vector<std::vector<Cell>>;

// Writes the sheets, in their order, each named and filled from A1 on.
inline void write(const std::filesystem::path& path, const std::vector<std::pair<std::string, Rows>>& sheets) {
    lxw_workbook* book = workbook_new(path.c_str());
    ASSERT_NE(book, nullptr);
    for (const auto& [name, rows] : sheets) {
        lxw_worksheet* sheet = workbook_add_worksheet(book, name.c_str());
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                const auto row = static_cast<lxw_row_t>(r);
                const auto column = static_cast<lxw_col_t>(c);
                if (const auto* text = std::get_if<std::string>(&rows[r][c]))
                    worksheet_write_string(sheet, row, column, text->c_str(), nullptr);
                else
                    worksheet_write_number(sheet, row, column, std::get<double>(rows[r][c]), nullptr);
            }
    }
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

}  // namespace workbook_file
