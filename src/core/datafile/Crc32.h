#pragma once

#include <QByteArray>

#include <cstdint>

namespace tarvex {

// The CRC-32 of IEEE 802.3: reflected polynomial 0xEDB88320, initial value 0xFFFFFFFF, final value
// complemented. CRC-32 of "123456789" is 0xCBF43926.
class Crc32 final
{
public:
    static std::uint32_t compute(const char* data, qsizetype size) { return extend(0, data, size); }
    // The CRC of the bytes that gave `crc` followed by these.
    static std::uint32_t extend(std::uint32_t crc, const char* data, qsizetype size);
    static std::uint32_t compute(const QByteArray& bytes) { return compute(bytes.constData(), bytes.size()); }
};

} // namespace tarvex
