#pragma once

#include <QStringView>

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace tarvex::script {

// A bump allocator for the many small objects of one compile (syntax tree nodes, decoded string
// constants, runtime nodes): allocating is a pointer increment, and the memory goes back all at once
// with the arena. Objects made here still have their destructors run by their ArenaPtr, so members that
// own heap memory of their own (vectors, strings) release it as usual. Not thread-safe.
class Arena final
{
public:
    Arena() = default;
    ~Arena();
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    void* allocate(std::size_t size, std::size_t align);

    template <class T, class... Args>
    T* create(Args&&... args)
    {
        return ::new (allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
    }

    // A copy of `text` that lives as long as the arena.
    QStringView copy(QStringView text);

private:
    void newBlock(std::size_t atLeast);

    std::vector<std::unique_ptr<std::byte[]>> m_blocks;
    std::vector<std::size_t> m_blockSizes;
    std::byte* m_next = nullptr;
    std::byte* m_end = nullptr;
};

// Destroys an object that lives in an arena; the memory stays with the arena.
struct ArenaDelete
{
    template <class T>
    void operator()(T* object) const noexcept
    {
        object->~T();
        forget(object, sizeof(T));
    }

private:
    // Marks the memory unusable for the address sanitizer; nothing otherwise.
    static void forget(void* object, std::size_t size) noexcept;
};

template <class T>
using ArenaPtr = std::unique_ptr<T, ArenaDelete>;

template <class T, class... Args>
ArenaPtr<T> makeIn(Arena& arena, Args&&... args)
{
    return ArenaPtr<T>(arena.create<T>(std::forward<Args>(args)...));
}

} // namespace tarvex::script
