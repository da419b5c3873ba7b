#pragma once
// The workbook libraries (minizip for the zip container of .xlsx and .ods, libxlsxwriter for
// writing .xlsx), loaded when convert first opens or writes a workbook rather than linked: the
// game itself never maps them or what they pull in (libxlsxwriter brings a cryptography
// library), and every start of the game is spared their loading.
#include <minizip/unzip.h>
#include <xlsxwriter.h>

#include <string>

namespace authoring {

struct ZipLibrary {
    decltype(&unzOpen64) open64;
    decltype(&unzClose) close;
    decltype(&unzLocateFile) locateFile;
    decltype(&unzOpenCurrentFile) openCurrentFile;
    decltype(&unzReadCurrentFile) readCurrentFile;
    decltype(&unzCloseCurrentFile) closeCurrentFile;

    // The library, loaded on the first call and kept for the rest of the run. Null when it cannot
    // be loaded; `why` then says in words what is missing (the same on every call).
    static const ZipLibrary* get(std::string& why);
};

struct XlsxLibrary {
    decltype(&workbook_new) workbookNew;
    decltype(&workbook_add_worksheet) addWorksheet;
    decltype(&workbook_add_format) addFormat;
    decltype(&workbook_close) workbookClose;
    decltype(&format_set_num_format) setNumFormat;
    decltype(&format_set_bold) setBold;
    decltype(&worksheet_set_column) setColumn;
    decltype(&worksheet_freeze_panes) freezePanes;
    decltype(&worksheet_write_string) writeString;
    decltype(&lxw_strerror) strerror;

    static const XlsxLibrary* get(std::string& why);
};

}  // namespace authoring
