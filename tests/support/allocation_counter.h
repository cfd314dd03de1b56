#pragma once

// Replaces every global allocation function to count the allocations of the program, so a
// test can show that a path runs without touching the heap. Include it in exactly one
// source file of a test program. All forms are replaced together: a library that
// allocates through one form and frees through another must meet the same allocator.

#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long>& allocationCount()
{
    static std::atomic<long> count{0};
    return count;
}

namespace allocation_counter {
inline void* allocate(std::size_t size, std::size_t alignment) noexcept
{
    ++allocationCount();
    if (size == 0)
        size = 1;
    if (alignment <= alignof(std::max_align_t))
        return std::malloc(size);
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}
inline void* allocateOrThrow(std::size_t size, std::size_t alignment)
{
    if (void* p = allocate(size, alignment))
        return p;
    throw std::bad_alloc();
}
}  // namespace allocation_counter

void* operator new(std::size_t n) { return allocation_counter::allocateOrThrow(n, 0); }
void* operator new[](std::size_t n) { return allocation_counter::allocateOrThrow(n, 0); }
void* operator new(std::size_t n, std::align_val_t a) { return allocation_counter::allocateOrThrow(n, std::size_t(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return allocation_counter::allocateOrThrow(n, std::size_t(a)); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocation_counter::allocate(n, 0); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocation_counter::allocate(n, 0); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocation_counter::allocate(n, std::size_t(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocation_counter::allocate(n, std::size_t(a));
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
