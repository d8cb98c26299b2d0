#include "DatafileCipher.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tarvex {

void DatafileCipher::apply(char* block, qsizetype size, const QByteArray& key, bool oldEncript)
{
    // The older form leaves the first byte as it is and starts the key on the second.
    if (oldEncript) {
        ++block;
        --size;
    }
    const qsizetype length = key.size();
    if (length == 0 || size <= 0)
        return;
    const char* k = key.constData();
    // Eight bytes at a time: the key written out once more than it is long, so that the eight key bytes
    // from any key position lie side by side.
    std::vector<char> wide(std::size_t(length + 8));
    for (qsizetype i = 0; i < length + 8; ++i)
        wide[std::size_t(i)] = k[i % length];
    qsizetype at = 0;
    qsizetype from = 0; // the key position of byte `at`
    for (; size - at >= 8; at += 8) {
        std::uint64_t data;
        std::uint64_t mask;
        std::memcpy(&data, block + at, 8);
        std::memcpy(&mask, wide.data() + from, 8);
        data ^= mask;
        std::memcpy(block + at, &data, 8);
        from = (from + 8) % length;
    }
    for (; at < size; ++at) {
        block[at] = static_cast<char>(block[at] ^ k[from]);
        from = from + 1 == length ? 0 : from + 1;
    }
}

} // namespace tarvex
