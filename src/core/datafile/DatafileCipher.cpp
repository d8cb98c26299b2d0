#include "DatafileCipher.h"

#include <algorithm>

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
    // Whole runs of the key at a time, so that the compiler can widen the loop.
    for (qsizetype at = 0; at < size; at += length) {
        const qsizetype run = std::min(length, size - at);
        char* out = block + at;
        for (qsizetype i = 0; i < run; ++i)
            out[i] = static_cast<char>(out[i] ^ k[i]);
    }
}

} // namespace tarvex
