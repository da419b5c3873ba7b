#pragma once
// Compact bytes for state that the game writes out and reads back (a round of the quiz, the game
// in progress): whole numbers as varints (signed ones zigzag-coded), floats as their 4 IEEE bytes,
// texts as a varint length and their bytes, all little-endian; and the CRC-32 that such records
// end with. The reader takes nothing on trust: a read past the end, an overlong varint, a number
// outside an int, a count larger than the bytes left or a float that is not finite leaves it
// not ok, and every later read gives 0.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zw {

inline std::uint32_t crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

struct ByteWriter {
    std::string s;
    void byte(std::uint8_t b) { s.push_back(char(b)); }
    void fixed(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) byte(std::uint8_t(v >> (8 * i)));
    }
    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            byte(std::uint8_t(v | 0x80));
            v >>= 7;
        }
        byte(std::uint8_t(v));
    }
    void integer(int v) { varint((std::uint64_t(std::int64_t(v)) << 1) ^ std::uint64_t(std::int64_t(v) >> 63)); }
    void real(float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        fixed(bits, 4);
    }
    void text(std::string_view t) {
        varint(t.size());
        s += t;
    }
    void texts(const std::vector<std::string>& v) {
        varint(v.size());
        for (const std::string& t : v) text(t);
    }
    void flags(std::initializer_list<bool> bits) {
        std::uint8_t b = 0, k = 0;
        for (bool on : bits) b |= std::uint8_t(on) << k++;
        byte(b);
    }
    // The CRC-32 of everything written so far, appended.
    void seal() { fixed(crc32(s), 4); }
};

struct ByteReader {
    std::string_view s;
    size_t at = 0;
    bool ok = true;

    size_t left() const { return s.size() - at; }
    std::uint8_t byte() {
        if (at >= s.size()) return ok = false, 0;
        return std::uint8_t(s[at++]);
    }
    std::uint64_t fixed(int n) {
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= std::uint64_t(byte()) << (8 * i);
        return v;
    }
    std::uint64_t varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = byte();
            v |= std::uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        return ok = false, 0;
    }
    int integer() {
        const std::uint64_t z = varint();
        const std::int64_t v = std::int64_t(z >> 1) ^ -std::int64_t(z & 1);
        if (v < INT32_MIN || v > INT32_MAX) return ok = false, 0;
        return int(v);
    }
    // A count of items that take at least one byte each: never more than the bytes left.
    size_t count() {
        const std::uint64_t n = varint();
        if (n > left()) return ok = false, 0;
        return size_t(n);
    }
    float real() {
        const std::uint32_t bits = std::uint32_t(fixed(4));
        float f;
        std::memcpy(&f, &bits, sizeof f);
        if (!std::isfinite(f)) ok = false;
        return f;
    }
    static bool flag(std::uint8_t bits, int k) { return (bits >> k) & 1; }
    std::string text() {
        const size_t n = count();
        if (!ok) return {};
        std::string t(s.substr(at, n));
        at += n;
        return t;
    }
    std::vector<std::string> texts() {
        std::vector<std::string> v(count());
        for (std::string& t : v) t = text();
        return v;
    }
    // Whether every byte was read and each read was sound.
    bool done() const { return ok && left() == 0; }
};

// The bytes of a sealed record without their CRC-32, or nothing when they do not end in the
// CRC-32 of what comes before it.
inline std::optional<std::string_view> unsealed(std::string_view bytes) {
    if (bytes.size() < 4) return std::nullopt;
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    ByteReader tail{bytes.substr(bytes.size() - 4)};
    if (crc32(body) != std::uint32_t(tail.fixed(4))) return std::nullopt;
    return body;
}

}  // namespace zw
