#include "platform/store/store_file_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <set>
#include <string_view>

namespace zw {

namespace {

constexpr std::uint8_t kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', 0};
constexpr int kMaxDepth = 40;  // deeper than any tree of a file that fits in memory

std::uint32_t be16(const std::uint8_t* p) { return std::uint32_t(p[0]) << 8 | p[1]; }
std::uint32_t be32(const std::uint8_t* p) { return std::uint32_t(be16(p)) << 16 | be16(p + 2); }

// A view of bytes that every read checks against its end.
struct Bytes {
    const std::uint8_t* p = nullptr;
    std::size_t n = 0;

    bool has(std::size_t at, std::size_t count) const { return at <= n && count <= n - at; }

    // A variable-length integer at `at` (1 to 9 bytes, big-endian, 7 bits a byte but the ninth's
    // 8); `at` moves past it. Nothing when it runs past the end.
    std::optional<std::uint64_t> varint(std::size_t& at) const {
        std::uint64_t v = 0;
        for (int i = 0; i < 9; ++i) {
            if (at >= n) return std::nullopt;
            const std::uint8_t b = p[at++];
            if (i == 8) return v << 8 | b;
            v = v << 7 | (b & 0x7f);
            if (!(b & 0x80)) return v;
        }
        return v;
    }
};

// One column of a record: its serial type and where its bytes are.
struct Column {
    std::uint64_t type = 0;
    std::size_t at = 0;
    std::size_t size = 0;
};

std::size_t columnSize(std::uint64_t type) {
    static constexpr std::size_t sizes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, 0, 0};
    if (type < 12) return sizes[type];
    return std::size_t((type - 12) / 2);
}

// The columns of a record (a row's payload), or nothing when the record is malformed.
std::optional<std::vector<Column>> columnsOf(const Bytes& record) {
    std::size_t at = 0;
    auto headerSize = record.varint(at);
    if (!headerSize || *headerSize > record.n || *headerSize < at) return std::nullopt;
    std::vector<Column> columns;
    std::size_t body = std::size_t(*headerSize);
    while (at < *headerSize) {
        auto type = record.varint(at);
        if (!type || at > *headerSize || *type == 10 || *type == 11) return std::nullopt;
        Column c{*type, body, columnSize(*type)};
        if (!record.has(c.at, c.size)) return std::nullopt;
        body += c.size;
        columns.push_back(c);
    }
    return columns;
}

bool isText(const Column& c) { return c.type >= 13 && c.type % 2 == 1; }

std::string_view textOf(const Bytes& record, const Column& c) {
    return {reinterpret_cast<const char*>(record.p + c.at), c.size};
}

// A number column as a double; nothing for NULL, text and blobs.
std::optional<double> numberOf(const Bytes& record, const Column& c) {
    const std::uint8_t* p = record.p + c.at;
    switch (c.type) {
        case 8: return 0.0;
        case 9: return 1.0;
        case 7: {
            std::uint64_t bits = 0;
            for (int i = 0; i < 8; ++i) bits = bits << 8 | p[i];
            double d;
            std::memcpy(&d, &bits, sizeof d);
            return d;
        }
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6: {
            // Big-endian two's complement of 1, 2, 3, 4, 6 or 8 bytes.
            std::uint64_t bits = (p[0] & 0x80) ? ~std::uint64_t(0) : 0;
            for (std::size_t i = 0; i < c.size; ++i) bits = bits << 8 | p[i];
            return double(std::int64_t(bits));
        }
        default: return std::nullopt;
    }
}

std::optional<std::int64_t> integerOf(const Bytes& record, const Column& c) {
    if (!(c.type >= 1 && c.type <= 6) && c.type != 8 && c.type != 9) return std::nullopt;
    return std::int64_t(*numberOf(record, c));
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

class FileReader {
public:
    FileReader(const std::uint8_t* bytes, std::size_t size) : file_{bytes, size} {}

    // Checks the header; false with `error` set when the file is not one this reader can read.
    bool open() {
        if (file_.n < 100 || std::memcmp(file_.p, kMagic, sizeof kMagic) != 0) return fail("not a store file");
        pageSize_ = be16(file_.p + 16);
        if (pageSize_ == 1) pageSize_ = 65536;
        if (pageSize_ < 512 || pageSize_ > 65536 || (pageSize_ & (pageSize_ - 1)) != 0) return fail("bad page size");
        const std::uint32_t reserved = file_.p[20];
        if (pageSize_ - reserved < 480) return fail("bad reserved space");
        usable_ = pageSize_ - reserved;
        const std::uint32_t encoding = be32(file_.p + 56);
        if (encoding > 1) return fail("text is not UTF-8");
        pages_ = std::uint32_t(std::min<std::size_t>(file_.n / pageSize_, std::numeric_limits<std::uint32_t>::max()));
        if (pages_ == 0) return fail("the file is cut short");
        return true;
    }

    // Calls `row` with the payload of every row of the table whose tree starts at page `root`,
    // in rowid order. Stops at the first damaged page, with `error` set.
    template <class Row>
    void walkTable(std::uint32_t root, Row&& row) {
        walk(root, 0, row);
    }

    // The root page of the table `name` in the schema, or 0.
    std::uint32_t tableRoot(std::string_view name) {
        std::uint32_t root = 0;
        walkTable(1, [&](const Bytes& record) {
            auto columns = columnsOf(record);
            if (!columns || columns->size() < 4 || !isText((*columns)[0]) || !isText((*columns)[1])) return;
            if (textOf(record, (*columns)[0]) != "table" || !sameName(textOf(record, (*columns)[1]), name)) return;
            if (auto page = integerOf(record, (*columns)[3]); page && *page > 0 && *page <= 0xffffffff && !root)
                root = std::uint32_t(*page);
        });
        return root;
    }

    const std::string& error() const { return error_; }
    bool fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
        return false;
    }

private:
    Bytes page(std::uint32_t n) const { return {file_.p + std::size_t(n - 1) * pageSize_, usable_}; }

    template <class Row>
    bool walk(std::uint32_t n, int depth, Row& row) {
        if (n < 1 || n > pages_) return fail("a page number past the end of the file");
        if (depth > kMaxDepth || !visited_.insert(n).second) return fail("a page that is reached twice");
        const Bytes pg = page(n);
        const std::size_t header = n == 1 ? 100 : 0;
        if (!pg.has(header, 8)) return fail("a damaged page");
        const std::uint8_t kind = pg.p[header];
        if (kind != 0x0d && kind != 0x05) return fail("a page that is not part of a table");
        const bool leaf = kind == 0x0d;
        const std::size_t cells = be16(pg.p + header + 3);
        const std::size_t pointers = header + (leaf ? 8 : 12);
        if (!pg.has(pointers, cells * 2)) return fail("a damaged page");
        for (std::size_t i = 0; i < cells; ++i) {
            std::size_t at = be16(pg.p + pointers + 2 * i);
            if (at < pointers + cells * 2 || at >= pg.n) return fail("a damaged cell");
            if (!leaf) {
                if (!pg.has(at, 4)) return fail("a damaged cell");
                if (!walk(be32(pg.p + at), depth + 1, row)) return false;
                continue;
            }
            std::string payload;
            if (!payloadAt(pg, at, payload)) return fail("a damaged row");
            row(Bytes{reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size()});
        }
        if (!leaf) return walk(be32(pg.p + header + 8), depth + 1, row);
        return true;
    }

    // The whole payload of the leaf cell at `at`, gathered from its overflow pages if it spills.
    bool payloadAt(const Bytes& pg, std::size_t at, std::string& out) {
        auto total = pg.varint(at);
        if (!total || !pg.varint(at) || *total > file_.n) return false;  // (the rowid is not needed)
        const std::size_t size = std::size_t(*total);
        // How much of the payload stays on the page (the file format's rule for table leaves).
        const std::size_t u = usable_, most = u - 35, least = (u - 12) * 32 / 255 - 23;
        std::size_t local = size;
        if (size > most) {
            local = least + (size - least) % (u - 4);
            if (local > most) local = least;
        }
        if (!pg.has(at, local + (local < size ? 4 : 0))) return false;
        out.assign(reinterpret_cast<const char*>(pg.p + at), local);
        if (local == size) return true;
        std::uint32_t next = be32(pg.p + at + local);
        while (out.size() < size) {
            if (next < 1 || next > pages_ || !visited_.insert(next).second) return false;
            const Bytes overflow = page(next);
            const std::size_t take = std::min(size - out.size(), u - 4);
            out.append(reinterpret_cast<const char*>(overflow.p + 4), take);
            next = be32(overflow.p);
        }
        return true;
    }

    Bytes file_;
    std::uint32_t pageSize_ = 0, usable_ = 0, pages_ = 0;
    std::set<std::uint32_t> visited_;
    std::string error_;
};

}  // namespace

StoreFileContents readStoreFile(const std::uint8_t* bytes, std::size_t size) {
    StoreFileContents out;
    if (size == 0) return out;
    FileReader file(bytes, size);
    if (!file.open()) {
        out.error = file.error();
        return out;
    }
    const std::uint32_t root = file.tableRoot("prefs");
    if (!root) {
        out.error = file.error().empty() ? "no prefs table" : file.error();
        return out;
    }
    std::set<std::string, std::less<>> seen;
    file.walkTable(root, [&](const Bytes& record) {
        auto columns = columnsOf(record);
        std::optional<double> value;
        if (columns && columns->size() >= 2 && isText((*columns)[0])) value = numberOf(record, (*columns)[1]);
        // A float holds what the game wrote; anything beyond its range, or not a number, is not.
        if (!value || !std::isfinite(*value) || std::fabs(*value) > std::numeric_limits<float>::max()) {
            ++out.skipped;
            return;
        }
        std::string_view key = textOf(record, (*columns)[0]);
        if (seen.insert(std::string(key)).second) out.values.emplace_back(std::string(key), float(*value));
    });
    out.error = file.error();
    return out;
}

}  // namespace zw
