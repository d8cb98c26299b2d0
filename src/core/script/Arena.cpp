#include "Arena.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define TARVEX_ARENA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVEX_ARENA_ASAN 1
#endif
#endif

#ifdef TARVEX_ARENA_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace tarvex::script {

namespace {

constexpr std::size_t firstBlockSize = 16 * 1024;
constexpr std::size_t largestBlockSize = 256 * 1024;

#ifdef TARVEX_ARENA_ASAN
// Under the address sanitizer each allocation is followed by a poisoned gap, so that an overrun is
// reported as it would be on the heap; the unused rest of a block and destroyed objects stay poisoned.
constexpr std::size_t redZone = 16;
void poison(void* p, std::size_t n)
{
    ASAN_POISON_MEMORY_REGION(p, n);
}
void unpoison(void* p, std::size_t n)
{
    ASAN_UNPOISON_MEMORY_REGION(p, n);
}
#else
constexpr std::size_t redZone = 0;
void poison(void*, std::size_t) {}
void unpoison(void*, std::size_t) {}
#endif

} // namespace

Arena::~Arena()
{
    for (std::size_t k = 0; k < m_blocks.size(); ++k)
        unpoison(m_blocks[k].get(), m_blockSizes[k]);
}

void Arena::newBlock(std::size_t atLeast)
{
    std::size_t size =
        m_blocks.empty() ? firstBlockSize : std::min(m_blockSizes.back() * 2, largestBlockSize);
    size = std::max(size, atLeast);
    m_blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
    m_blockSizes.push_back(size);
    m_next = m_blocks.back().get();
    m_end = m_next + size;
    poison(m_next, size);
}

void* Arena::allocate(std::size_t size, std::size_t align)
{
    // `align` is a power of two, as every alignof is.
    const auto alignUp = [align](std::byte* p) {
        const auto address = reinterpret_cast<std::uintptr_t>(p);
        return p + (((address + align - 1) & ~std::uintptr_t(align - 1)) - address);
    };
    std::byte* at = m_next ? alignUp(m_next) : nullptr;
    if (!at || at > m_end || std::size_t(m_end - at) < size + redZone) {
        newBlock(size + align + redZone);
        at = alignUp(m_next);
    }
    m_next = at + size + redZone;
    unpoison(at, size);
    return at;
}

QStringView Arena::copy(QStringView text)
{
    if (text.isEmpty())
        return QStringView(u"", 0);
    auto* chars =
        static_cast<char16_t*>(allocate(sizeof(char16_t) * std::size_t(text.size()), alignof(char16_t)));
    std::memcpy(chars, text.utf16(), sizeof(char16_t) * std::size_t(text.size()));
    return QStringView(chars, text.size());
}

void ArenaDelete::forget(void* object, std::size_t size) noexcept
{
    poison(object, size);
}

} // namespace tarvex::script
