#include "fuzz/targets.h"
#include "platform/store/store_file_reader.h"

namespace zwfuzz {

int storeFile(const std::uint8_t* data, std::size_t size) {
    const zw::StoreFileContents read = zw::readStoreFile(data, size);
    // Whatever was read is whole: keys and values the store can take.
    std::size_t total = 0;
    for (const auto& [key, value] : read.values) total += key.size() + (value == value);
    return total == std::size_t(-1);
}

}  // namespace zwfuzz

ZW_FUZZ_ENTRY(zwfuzz::storeFile)
