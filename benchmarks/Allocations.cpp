/*
 * Routes the replaced global new and delete operators through three helpers that keep two shared
 * tallies. The throwing forms of new reach Allocate by way of AllocateOrThrow, the nothrow forms
 * call it directly, and each delete ends in Release. One tally falls again on release and the
 * other only rises, so a caller measures a stretch of work by subtracting two readings. HeapInUse
 * leaves the tallies aside and asks the C library.
 */
#include "Allocations.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <malloc.h>
#include <new>

// Every form of the global allocation functions, counting the blocks handed out and those still held.
namespace
{

// Constant-initialized, so both tallies are ready before another file's static initializers
// allocate.
std::atomic<long long> gLiveBlocks{0};
std::atomic<long long> gAllocated{0};

void* Allocate(std::size_t size, std::size_t alignment)
{
    // malloc(0) may return null, which the callers would take for a failure.
    if (size == 0)
        size = 1;
    // The forms without an alignment pass 0 and so take malloc. aligned_alloc wants a multiple of
    // the alignment: 100 bytes at 64 become 163 / 64 * 64 = 128.
    void* block = alignment <= alignof(std::max_align_t)
                      ? std::malloc(size)
                      : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (block)
    {
        // Relaxed order is enough, since no other data is published through the tallies.
        gLiveBlocks.fetch_add(1, std::memory_order_relaxed);
        gAllocated.fetch_add(1, std::memory_order_relaxed);
    }
    return block;
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment)
{
    void* block = Allocate(size, alignment);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void Release(void* block) noexcept
{
    // Deleting null is legal and was not counted by Allocate, so it must not lower the tally.
    if (!block)
        return;
    gLiveBlocks.fetch_sub(1, std::memory_order_relaxed);
    // free takes blocks from malloc and aligned_alloc alike, so the delete forms can drop their
    // size and alignment arguments.
    std::free(block);
}

} // namespace

long long QuorAssets2009::Bench::HeapInUse()
{
    return static_cast<long long>(mallinfo2().uordblks);
}

long long QuorAssets2009::Bench::LiveBlocks()
{
    return gLiveBlocks.load(std::memory_order_relaxed);
}

long long QuorAssets2009::Bench::BlocksAllocated()
{
    return gAllocated.load(std::memory_order_relaxed);
}

void* operator new(std::size_t size)
{
    return AllocateOrThrow(size, 0);
}
void* operator new[](std::size_t size)
{
    return AllocateOrThrow(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
// Being noexcept, the nothrow forms must report failure as null and so bypass AllocateOrThrow.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size, 0);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return Allocate(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* block) noexcept
{
    Release(block);
}
void operator delete[](void* block) noexcept
{
    Release(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    Release(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    Release(block);
}
void operator delete(void* block, std::align_val_t) noexcept
{
    Release(block);
}
void operator delete[](void* block, std::align_val_t) noexcept
{
    Release(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept
{
    Release(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept
{
    Release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    Release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    Release(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    Release(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    Release(block);
}
