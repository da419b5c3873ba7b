#pragma once
// Reads the values of a store file that FilePrefs wrote (an SQLite database whose table `prefs`
// holds a text key and a number per row) straight from the file's bytes, without SQLite: the
// browser's store reads, once, the file that the web build used to keep, so that nothing is
// lost in the move, and needs no database engine for it.
//
// Only what such a file holds is read: the database header, the schema table on page 1 and the
// rows of `prefs` through its table tree (interior and leaf pages, payloads that spill onto
// overflow pages), in the UTF-8 text encoding. Rows that are not a text key and a number are
// skipped, and so is a value that is not a finite number (a NULL reads as one) or does not fit
// a float. The bytes are not trusted: every offset is checked, a page is visited once at most,
// and a damaged page ends the walk with what was read before it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zw {

struct StoreFileContents {
    std::vector<std::pair<std::string, float>> values;  // in the table's row order, each key once
    int skipped = 0;                                    // rows that held no usable value
    std::string error;                                  // empty when the whole table was read, else why the walk stopped
};

// An empty file reads as an empty store.
StoreFileContents readStoreFile(const std::uint8_t* bytes, std::size_t size);

}  // namespace zw
