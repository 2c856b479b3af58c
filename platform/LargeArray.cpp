#include "platform/LargeArray.h"

#include <cstdint>
#include <cstring>

#include <sys/mman.h>

namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kHugePage = 2u << 20;

void PreferHugePages(void* block, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    if (bytes >= kHugePage) ::madvise(block, bytes, MADV_HUGEPAGE);
#else
    (void)block;
    (void)bytes;
#endif
}

// A fresh zero-filled mapping; blocks of huge-page size start on a huge-page
// boundary, so that the system can back all of them with huge pages.
void* Map(std::size_t bytes) {
    const std::size_t slack = bytes >= kHugePage ? kHugePage : 0;
    void* raw = ::mmap(nullptr, bytes + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    auto* start = static_cast<char*>(raw);
    if (slack) {
        const auto address = reinterpret_cast<std::uintptr_t>(raw);
        const std::size_t head = (kHugePage - address % kHugePage) % kHugePage;
        if (head) ::munmap(start, head);
        if (slack - head) ::munmap(start + head + bytes, slack - head);
        start += head;
    }
    PreferHugePages(start, bytes);
    return start;
}

}  // namespace

namespace LargeBlock {

std::size_t Rounded(std::size_t bytes) {
    const std::size_t unit = bytes >= kHugePage ? kHugePage : kPage;
    return (std::max<std::size_t>(bytes, 1) + unit - 1) / unit * unit;
}

void* Allocate(std::size_t bytes) { return Map(bytes); }

void* Reallocate(void* block, std::size_t oldBytes, std::size_t newBytes) {
    if (newBytes <= oldBytes) return block;
    // Grow in place when the addresses after the block are free.
    if (::mremap(block, oldBytes, newBytes, 0) != MAP_FAILED) {
        PreferHugePages(block, newBytes);
        return block;
    }
    // Otherwise move the pages (not their bytes) to the start of a new block.
    void* moved = Map(newBytes);
    if (::mremap(block, oldBytes, oldBytes, MREMAP_MAYMOVE | MREMAP_FIXED, moved) == MAP_FAILED) {
        std::memcpy(moved, block, oldBytes);
        ::munmap(block, oldBytes);
    }
    return moved;
}

void Free(void* block, std::size_t bytes) { ::munmap(block, bytes); }

}  // namespace LargeBlock
