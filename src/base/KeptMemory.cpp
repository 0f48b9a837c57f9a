#include "KeptMemory.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace keptmemory {

namespace {

// Blocks from the usual allocator of at least this size are made present
// in one request as well (nothing to do where they are already).
constexpr std::size_t PopulateBytes = std::size_t{64} << 10;

#if defined(__linux__)

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

std::size_t pageSize()
{
    static const std::size_t size = [] {
        const long s = ::sysconf(_SC_PAGESIZE);
        return s > 0 ? static_cast<std::size_t>(s) : std::size_t{4096};
    }();
    return size;
}

struct Block {
    void* data;
    std::size_t size;     // mapped bytes
    std::size_t present;  // the bytes at its start made present
};

class Pool {
public:
    void* Take(std::size_t bytes)
    {
        const std::size_t size = RoundUp(bytes);
        const std::size_t want = std::min(size, (bytes + pageSize() - 1) / pageSize() * pageSize());
        std::vector<Block> unmap;
        Block reused{nullptr, 0, 0};
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The smallest kept block that fits and wastes at most half of
            // itself.
            std::size_t best = kept_.size();
            for (std::size_t i = 0; i < kept_.size(); ++i)
                if (kept_[i].size >= size && kept_[i].size / 2 <= size &&
                    (best == kept_.size() || kept_[i].size < kept_[best].size))
                    best = i;
            if (best != kept_.size()) {
                reused = kept_[best];
                Block b = reused;
                b.present = std::max(b.present, want);
                inUse_[b.data] = b;  // may throw: nothing has changed yet
                kept_.erase(kept_.begin() + static_cast<std::ptrdiff_t>(best));
                total_ -= b.size;
                NoteTaken(b.size);
            } else {
                // Fresh memory: the kept blocks that would take the pool
                // past its need go first (the smallest first).
                const std::size_t need = std::max(Need(), inUseBytes_ + size);
                while (!kept_.empty() && total_ + inUseBytes_ + size > need)
                    Drop(RemoveSmallest(), unmap);
            }
        }
        if (reused.data) {
            // (The block is the caller's alone from here on.)
            if (reused.present < want)
                Populate(static_cast<char*>(reused.data) + reused.present, want - reused.present);
            return reused.data;
        }
        Unmap(unmap);
        void* data = nullptr;
        try {
            data = Map(size, want);
        } catch (const std::bad_alloc&) {
            // No fresh memory: what is kept goes back, and one more try.
            ReleaseAll();
            data = Map(size, want);
        }
        try {
            std::lock_guard<std::mutex> lock(mutex_);
            inUse_[data] = Block{data, size, want};
            NoteTaken(size);
        } catch (...) {
            ::munmap(data, size);
            throw;
        }
        return data;
    }

    void Give(void* data) noexcept
    {
        std::vector<Block> unmap;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            const auto it = inUse_.find(data);
            if (it == inUse_.end())
                return;
            const Block b = it->second;
            inUse_.erase(it);
            inUseBytes_ -= b.size;
            // A round ends when what is in use falls to half of its most,
            // once it has risen in the round; until then the round's most
            // follows what is in use down (a release in many steps is one
            // end of a round, and the next round counts from its low).
            if (!risen_) {
                peaks_[round_] = inUseBytes_;
            } else if (inUseBytes_ <= peaks_[round_] / 2) {
                round_ = (round_ + 1) % NeedRounds;
                peaks_[round_] = inUseBytes_;
                risen_ = false;
            }
            // The smallest kept blocks make room first; a block that would
            // still go over the need goes back to the system.
            const std::size_t need = Need();
            const auto over = [&] {
                return kept_.size() >= MaxKeptBlocks || total_ + inUseBytes_ + b.size > need;
            };
            while (!kept_.empty() && over()) {
                if (Smallest()->size >= b.size)
                    break;
                Drop(RemoveSmallest(), unmap);
            }
            bool keep = !over();
            if (keep) {
                try {
                    kept_.push_back(b);
                    total_ += b.size;
                } catch (...) {
                    keep = false;
                }
            }
            if (!keep)
                Drop(b, unmap);
            // A need that shrank leaves other blocks over it.
            while (!kept_.empty() && total_ + inUseBytes_ > need)
                Drop(RemoveSmallest(), unmap);
        }
        Unmap(unmap);
    }

    void ReleaseAll() noexcept
    {
        std::vector<Block> unmap;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            unmap.swap(kept_);
            total_ = 0;
            peaks_.fill(0);
            round_ = 0;
            peaks_[0] = inUseBytes_;
            risen_ = false;
        }
        Unmap(unmap);
    }

    std::size_t Kept() noexcept
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return total_;
    }

    std::size_t Needed() noexcept
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return Need();
    }

private:
    // Blocks are whole huge pages, asked for as such: where the system
    // offers them on request (transparent huge pages in madvise mode), the
    // fresh memory of a block comes in pieces of 2 MB, made present in one
    // step each, instead of page by page; that costs far less than the
    // faults of its small pages, and the solver's passes over the table
    // then miss the address cache far less often (a model of 1,000
    // elements solves in a fresh process markedly faster on huge pages,
    // although a table of 256 kB then fills a whole 2 MB page). The pages
    // of the table asked for are made present; where the system gives no
    // huge pages, only those. A later, larger table in the same block has
    // the rest of its pages made present when it takes the block.
    static constexpr std::size_t HugePage = std::size_t{2} << 20;

    static std::size_t RoundUp(std::size_t bytes)
    {
        if (bytes > static_cast<std::size_t>(-1) / 2 - HugePage)
            throw std::bad_alloc();
        return (bytes + HugePage - 1) / HugePage * HugePage;
    }

    // A fresh block of size bytes (a multiple of HugePage) aligned to a
    // huge page and asked for as huge pages, the pages of its first present
    // bytes present.
    static void* Map(std::size_t size, std::size_t present)
    {
        const std::size_t mapped = size + HugePage;
        void* raw = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED)
            throw std::bad_alloc();
        const auto start = reinterpret_cast<std::uintptr_t>(raw);
        const std::uintptr_t aligned = (start + HugePage - 1) & ~(HugePage - 1);
        if (aligned > start)
            ::munmap(raw, aligned - start);
        const std::uintptr_t end = aligned + size;
        if (start + mapped > end)
            ::munmap(reinterpret_cast<void*>(end), start + mapped - end);
        void* data = reinterpret_cast<void*>(aligned);
#if defined(MADV_HUGEPAGE)
        ::madvise(data, size, MADV_HUGEPAGE);
#endif
        Populate(data, present);
        return data;
    }

    // (The mutex is held by the callers of these.)
    void NoteTaken(std::size_t size)
    {
        inUseBytes_ += size;
        if (inUseBytes_ > peaks_[round_]) {
            peaks_[round_] = inUseBytes_;
            risen_ = true;
        }
    }

    std::size_t Need() const { return *std::max_element(peaks_.begin(), peaks_.end()); }

    std::vector<Block>::iterator Smallest()
    {
        return std::min_element(kept_.begin(), kept_.end(),
                                [](const Block& x, const Block& y) { return x.size < y.size; });
    }

    Block RemoveSmallest()
    {
        const auto smallest = Smallest();
        const Block b = *smallest;
        total_ -= b.size;
        kept_.erase(smallest);
        return b;
    }

    // Notes the block to be given back once the mutex is released, or gives
    // it back at once when there is no memory to note it.
    static void Drop(const Block& b, std::vector<Block>& unmap) noexcept
    {
        try {
            unmap.push_back(b);
        } catch (...) {
            ::munmap(b.data, b.size);
        }
    }

    static void Unmap(const std::vector<Block>& blocks) noexcept
    {
        for (const Block& b : blocks)
            ::munmap(b.data, b.size);
    }

    std::mutex mutex_;
    std::vector<Block> kept_;
    std::unordered_map<void*, Block> inUse_;
    std::size_t total_ = 0;       // bytes kept
    std::size_t inUseBytes_ = 0;  // bytes of the blocks in use
    // The most in use at once in each of the last rounds (a ring; round_ is
    // the current one).
    std::array<std::size_t, NeedRounds> peaks_ {};
    std::size_t round_ = 0;
    bool risen_ = false;  // the current round's most has risen above its start
};

Pool& pool()
{
    static Pool* p = new Pool;  // never destroyed: tables may outlive statics
    return *p;
}

#endif

} // namespace

void* Take(std::size_t bytes)
{
#if defined(__linux__)
    if (bytes >= MinBlockBytes)
        return pool().Take(bytes);
#endif
    void* block = ::operator new(bytes);
    // A block of some size may be fresh memory too.
    if (bytes >= PopulateBytes)
        Populate(block, bytes);
    return block;
}

void Give(void* block, std::size_t bytes) noexcept
{
    if (!block)
        return;
#if defined(__linux__)
    if (bytes >= MinBlockBytes) {
        pool().Give(block);
        return;
    }
#endif
    ::operator delete(block);
}

void ReleaseAll() noexcept
{
#if defined(__linux__)
    pool().ReleaseAll();
#endif
}

std::size_t NeededBytes() noexcept
{
#if defined(__linux__)
    return pool().Needed();
#else
    return 0;
#endif
}

std::size_t KeptBytes() noexcept
{
#if defined(__linux__)
    return pool().Kept();
#else
    return 0;
#endif
}

void Populate(void* data, std::size_t bytes) noexcept
{
#if defined(__linux__)
    if (!data || bytes == 0)
        return;
    const std::size_t page = pageSize();
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + page - 1) & ~(page - 1);
    const std::uintptr_t last = (start + bytes) & ~(page - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)bytes;
#endif
}

} // namespace keptmemory
