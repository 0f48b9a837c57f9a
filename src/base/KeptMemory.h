// Large blocks of memory kept for reuse, and fresh memory made present in
// one step.
//
// Every page of fresh memory costs a fault at its first touch, and under
// memory pressure the system must also find and clear a page for it. The
// allocator maps blocks of more than a few megabytes afresh at every
// allocation and returns them at every release, so a table of that size
// would pay for every one of its pages again at every model. Blocks of at
// least MinBlockBytes taken through this pool are kept when released and
// handed out again for the next request that fits, with their pages still
// present. A block is a whole number of 2 MB huge pages, asked for as such
// (see Pool::Map): a table of 256 kB to 2 MB takes 2 MB, and where the
// system gives huge pages all of it is present; elsewhere only the pages
// of the table are.
//
// What is kept is sized by need: the pool's blocks in use and kept together
// stay within the most that was in use at once during the last NeedRounds
// rounds of use (a round ends when the blocks in use fall to half of its
// most, as when a model is released). So the next model of the size of a
// recent one finds all its blocks, whatever its size, while a process that
// goes on with smaller models gives the memory of a large one back within
// a few models. A released block that would go over is given back to the
// system at once (the smallest kept blocks make room first, so that the
// largest are kept), and so is one above MaxKeptBlocks blocks. When the
// system has no fresh memory for a block, every kept block is given back
// and the request tried once more. ReleaseAll gives everything back. Safe
// to use from several threads.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace keptmemory {

constexpr std::size_t MinBlockBytes = std::size_t{256} << 10;  // 256 kB
constexpr std::size_t NeedRounds = 4;
constexpr std::size_t MaxKeptBlocks = 256;

// A block of at least bytes (any size; a small one comes from the usual
// allocator), aligned for any type; its pages are present. Throws
// std::bad_alloc when no memory is left.
void* Take(std::size_t bytes);
// Releases a block that Take gave for that many bytes.
void Give(void* block, std::size_t bytes) noexcept;

// Gives every kept block back to the system and forgets the need of the
// rounds before.
void ReleaseAll() noexcept;
// The bytes kept now (blocks released and not yet taken again).
std::size_t KeptBytes() noexcept;
// The bytes that the pool's blocks in use and kept may come to now: the
// most in use at once during the last NeedRounds rounds.
std::size_t NeededBytes() noexcept;

// Makes the whole pages of [data, data + bytes) present for writing in one
// request to the system instead of one fault per page at their first
// touch; their content is unchanged. Nothing happens where the system
// cannot do it (it is only a hint).
void Populate(void* data, std::size_t bytes) noexcept;

// A standard allocator over Take and Give: containers of large tables that
// keep their memory for the next table of the process.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() noexcept = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T*>(Take(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { Give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const noexcept
    {
        return true;
    }
};

// A list of a large model's solution (its band entries, element terms):
// its memory is kept for the next model of the process.
template <class T>
using Vector = std::vector<T, Allocator<T>>;

// The same for a buffer that is written right after it grows (a file read
// into it): resize leaves new elements of a trivial type uninitialised
// instead of clearing them first.
template <class T>
struct UninitializedAllocator : Allocator<T> {
    UninitializedAllocator() noexcept = default;
    template <class U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept
    {
    }
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

} // namespace keptmemory
