#include "Crc32.h"

#include <zlib.h>

#include <algorithm>

namespace tarvex {

std::uint32_t Crc32::extend(std::uint32_t previous, const char* data, qsizetype size)
{
    // zlib's crc32 is this CRC, a slice of several bytes at a time; it takes at most 4 GiB a call.
    uLong crc = previous;
    const auto* bytes = reinterpret_cast<const Bytef*>(data);
    while (size > 0) {
        const auto chunk = static_cast<uInt>(std::min<qsizetype>(size, qsizetype(1) << 30));
        crc = crc32(crc, bytes, chunk);
        bytes += chunk;
        size -= chunk;
    }
    return static_cast<std::uint32_t>(crc);
}

} // namespace tarvex
