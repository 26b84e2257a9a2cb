#pragma once
// Workbooks for the sheet reader tests: a temporary folder, zip archives put
// together part by part (for what a spreadsheet program would never write),
// and the few parts every hand-made workbook needs.

#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace xlsx_test {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "fontis_xlsx_XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) m_path = made;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

using Parts = std::vector<std::pair<std::string, std::string>>;

// Writes the parts as a zip archive (deflated); true on success.
inline bool writeZip(const std::string& path, const Parts& parts) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) return false;
    for (const auto& [name, content] : parts) {
        // zip_close reads the buffers, so each one must stay until then.
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline const char* kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline const char* kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline const char* kRelTypes = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

inline std::string packageRels(const std::string& workbookTarget = "xl/workbook.xml") {
    return std::string(
               "<?xml version=\"1.0\"?><Relationships "
               "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
               "<Relationship Id=\"rId1\" Type=\"") +
           kRelTypes + "officeDocument\" Target=\"" + workbookTarget + "\"/></Relationships>";
}

// A workbook part listing sheets named "Sheet1".."SheetN" (rId1..rIdN).
inline std::string workbookXml(const std::vector<std::string>& names, const std::string& workbookPr = "") {
    std::string xml = std::string("<?xml version=\"1.0\"?><workbook xmlns=\"") + kMainNs + "\" xmlns:r=\"" + kRelNs +
                      "\">" + workbookPr + "<sheets>";
    for (std::size_t i = 0; i < names.size(); ++i)
        xml += "<sheet name=\"" + names[i] + "\" sheetId=\"" + std::to_string(i + 1) + "\" r:id=\"rId" +
               std::to_string(i + 1) + "\"/>";
    return xml + "</sheets></workbook>";
}

// Relationships of the workbook: sheets rId1..rIdN at worksheets/sheetK.xml,
// then the shared strings and styles.
inline std::string workbookRels(std::size_t sheets, bool sharedStrings = true, bool styles = true) {
    std::string xml =
        "<?xml version=\"1.0\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (std::size_t i = 1; i <= sheets; ++i)
        xml += "<Relationship Id=\"rId" + std::to_string(i) + "\" Type=\"" + kRelTypes +
               "worksheet\" Target=\"worksheets/sheet" + std::to_string(i) + ".xml\"/>";
    if (sharedStrings)
        xml += std::string("<Relationship Id=\"rIdS\" Type=\"") + kRelTypes +
               "sharedStrings\" Target=\"sharedStrings.xml\"/>";
    if (styles)
        xml += std::string("<Relationship Id=\"rIdT\" Type=\"") + kRelTypes + "styles\" Target=\"styles.xml\"/>";
    return xml + "</Relationships>";
}

inline std::string sheetXml(const std::string& sheetData) {
    return std::string("<?xml version=\"1.0\"?><worksheet xmlns=\"") + kMainNs + "\"><sheetData>" + sheetData +
           "</sheetData></worksheet>";
}

inline std::string sharedStringsXml(const std::string& items) {
    return std::string("<?xml version=\"1.0\"?><sst xmlns=\"") + kMainNs + "\">" + items + "</sst>";
}

// Cell formats: 0 General, 1 built-in 14 (a date), 2 custom 164 with the
// given code, 3 a number with two decimals.
inline std::string stylesXml(const std::string& customCode = "yyyy-mm-dd") {
    return std::string("<?xml version=\"1.0\"?><styleSheet xmlns=\"") + kMainNs +
           "\"><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"" + customCode +
           "\"/></numFmts><cellStyleXfs count=\"1\"><xf numFmtId=\"14\"/></cellStyleXfs>"
           "<cellXfs count=\"4\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/>"
           "<xf numFmtId=\"2\"/></cellXfs></styleSheet>";
}

// A whole hand-made workbook with one sheet "Sheet1" holding `sheetData`.
inline Parts oneSheetWorkbook(const std::string& sheetData, const std::string& sharedStrings = "",
                              const std::string& workbookPr = "") {
    return {{"_rels/.rels", packageRels()},
            {"xl/workbook.xml", workbookXml({"Sheet1"}, workbookPr)},
            {"xl/_rels/workbook.xml.rels", workbookRels(1)},
            {"xl/worksheets/sheet1.xml", sheetXml(sheetData)},
            {"xl/sharedStrings.xml", sharedStringsXml(sharedStrings)},
            {"xl/styles.xml", stylesXml()}};
}

}  // namespace xlsx_test
