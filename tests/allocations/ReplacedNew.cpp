/*
 * Replaces the global operator new for the whole test program. Each allocation takes the next
 * number from one shared atomic counter. It throws std::bad_alloc when that number equals the
 * armed index, or when other-thread failing is on and the caller is not the thread that turned it
 * on.
 */
#include "ReplacedNew.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace {

std::atomic<long> g_Allocations{0};
std::atomic<long> g_FailAt{-1};
std::atomic<bool> g_FailOthers{false};
std::thread::id g_Setter;  // written before g_FailOthers is set

bool Fails(long Number) {
    if (Number == g_FailAt.load(std::memory_order_relaxed)) return true;
    // The acquire pairs with the release in FailOnOtherThreads, so a thread that sees the flag
    // also sees g_Setter.
    return g_FailOthers.load(std::memory_order_acquire) && std::this_thread::get_id() != g_Setter;
}

}  // namespace

namespace ReplacedNew {

long Count() { return g_Allocations.load(); }

// Converts a relative index to an absolute one. With 10 allocations made, FailNth(0) arms 10,
// which the very next fetch_add returns.
void FailNth(long Nth) { g_FailAt.store(g_Allocations.load() + Nth); }

void FailOnOtherThreads(bool Set) {
    g_Setter = std::this_thread::get_id();
    g_FailOthers.store(Set, std::memory_order_release);
}

void FailNone() {
    g_FailAt.store(-1);
    g_FailOthers.store(false);
}

}  // namespace ReplacedNew

void* operator new(std::size_t Size) {
    if (Fails(g_Allocations.fetch_add(1, std::memory_order_relaxed))) throw std::bad_alloc();
    if (void* block = std::malloc(Size == 0 ? 1 : Size)) return block;
    throw std::bad_alloc();
}
void operator delete(void* Block) noexcept { std::free(Block); }
void operator delete(void* Block, std::size_t) noexcept { std::free(Block); }
