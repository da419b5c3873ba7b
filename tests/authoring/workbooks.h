#pragma once
// Workbooks made by the tests themselves: .xlsx with libxlsxwriter, .ods as the zip of an
// OpenDocument spreadsheet written with minizip.
#include <minizip/zip.h>
#include <xlsxwriter.h>

#include <functional>
#include <string>
#include <vector>

// An .xlsx file whose first sheet `fill` writes; a second sheet, which nothing reads, says so.
inline bool makeXlsx(const std::string& path, const std::function<void(lxw_workbook*, lxw_worksheet*)>& fill) {
    lxw_workbook* book = workbook_new(path.c_str());
    if (!book) return false;
    lxw_worksheet* first = workbook_add_worksheet(book, "題目");
    lxw_worksheet* second = workbook_add_worksheet(book, "其他");
    worksheet_write_string(second, 0, 0, "第二個工作表不讀", nullptr);
    fill(book, first);
    return workbook_close(book) == LXW_NO_ERROR;
}

// An .ods file whose first table holds `rows` (table:table-row elements); a second table,
// which nothing reads, follows it.
inline bool makeOds(const std::string& path, const std::string& rows) {
    const std::string content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\">"
        "<office:body><office:spreadsheet><table:table table:name=\"題目\">" +
        rows +
        "</table:table><table:table table:name=\"其他\"><table:table-row><table:table-cell office:value-type=\"string\">"
        "<text:p>第二個工作表不讀</text:p></table:table-cell></table:table-row></table:table>"
        "</office:spreadsheet></office:body></office:document-content>";
    const std::vector<std::pair<std::string, std::string>> parts = {
        {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
        {"content.xml", content},
        {"META-INF/manifest.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manifest:manifest "
         "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\"><manifest:file-entry "
         "manifest:full-path=\"/\" manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
         "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/></manifest:manifest>"},
    };
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    bool ok = true;
    for (const auto& [name, text] : parts) {
        // The type first and stored, as the format asks.
        const int method = name == "mimetype" ? 0 : Z_DEFLATED;
        ok = ok && zipOpenNewFileInZip(zip, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, method,
                                       Z_DEFAULT_COMPRESSION) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, text.data(), unsigned(text.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// Cells of an .ods row.
inline std::string odsText(const std::string& paragraphs) {
    return "<table:table-cell office:value-type=\"string\">" + paragraphs + "</table:table-cell>";
}
inline std::string odsString(const std::string& text) { return odsText("<text:p>" + text + "</text:p>"); }
inline std::string odsValue(const std::string& type, const std::string& value, const std::string& shown) {
    return "<table:table-cell office:value-type=\"" + type + "\" office:value=\"" + value + "\"><text:p>" + shown +
           "</text:p></table:table-cell>";
}
inline std::string odsRow(const std::vector<std::string>& cells) {
    std::string row = "<table:table-row>";
    for (const std::string& c : cells) row += c;
    return row + "</table:table-row>";
}
