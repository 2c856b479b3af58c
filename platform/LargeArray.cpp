#include "platform/LargeArray.h"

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

}  // namespace

namespace LargeBlock {

std::size_t Rounded(std::size_t bytes) {
    const std::size_t unit = bytes >= kHugePage ? kHugePage : kPage;
    return (std::max<std::size_t>(bytes, 1) + unit - 1) / unit * unit;
}

void* Allocate(std::size_t bytes) {
    void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
    PreferHugePages(block, bytes);
    return block;
}

void* Reallocate(void* block, std::size_t oldBytes, std::size_t newBytes) {
    void* moved = ::mremap(block, oldBytes, newBytes, MREMAP_MAYMOVE);
    if (moved == MAP_FAILED) throw std::bad_alloc();
    PreferHugePages(moved, newBytes);
    return moved;
}

void Free(void* block, std::size_t bytes) { ::munmap(block, bytes); }

}  // namespace LargeBlock
