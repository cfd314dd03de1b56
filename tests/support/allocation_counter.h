#pragma once

// Replaces the global allocation functions to count every allocation of the program, so a
// test can show that a path runs without touching the heap. Include it in exactly one
// source file of a test program.

#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long>& allocationCount()
{
    static std::atomic<long> count{0};
    return count;
}

void* operator new(std::size_t size)
{
    ++allocationCount();
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
