#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

// Raw blocks straight from the operating system: zero-filled, backed by huge
// pages where the system allows, and grown in place or by moving the pages
// rather than copying them. Sizes in bytes; the helpers round them up.
namespace LargeBlock {
void* Allocate(std::size_t bytes);                                    // throws std::bad_alloc
void* Reallocate(void* block, std::size_t oldBytes, std::size_t newBytes);  // keeps the content
void Free(void* block, std::size_t bytes);
std::size_t Rounded(std::size_t bytes);
}  // namespace LargeBlock

// An allocator of large blocks, for standard containers of millions of
// elements that are read or written far apart (huge pages keep the
// address translations few).
template <class T>
struct LargeBlockAllocator {
    using value_type = T;
    LargeBlockAllocator() = default;
    template <class U>
    LargeBlockAllocator(const LargeBlockAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(LargeBlock::Allocate(LargeBlock::Rounded(n * sizeof(T)))); }
    void deallocate(T* p, std::size_t n) { LargeBlock::Free(p, LargeBlock::Rounded(n * sizeof(T))); }
    template <class U>
    bool operator==(const LargeBlockAllocator<U>&) const { return true; }
};

// A growable array of trivially copyable elements for millions of entries:
// geometric growth without copying, new elements zero, capacity that was
// never written costs no memory.
template <class T>
class LargeArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    LargeArray() = default;
    ~LargeArray() { Release(); }
    LargeArray(const LargeArray& other) { *this = other; }
    LargeArray(LargeArray&& other) noexcept { Swap(other); }
    LargeArray& operator=(const LargeArray& other) {
        if (this != &other) {
            clear();
            resize(other.m_Size);
            if (m_Size) std::memcpy(m_Data, other.m_Data, m_Size * sizeof(T));
        }
        return *this;
    }
    LargeArray& operator=(LargeArray&& other) noexcept {
        LargeArray(std::move(other)).Swap(*this);
        return *this;
    }

    std::size_t size() const { return m_Size; }
    std::size_t capacity() const { return m_Capacity; }
    bool empty() const { return m_Size == 0; }
    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    T& operator[](std::size_t i) { return m_Data[i]; }
    const T& operator[](std::size_t i) const { return m_Data[i]; }
    T* begin() { return m_Data; }
    T* end() { return m_Data + m_Size; }
    const T* begin() const { return m_Data; }
    const T* end() const { return m_Data + m_Size; }
    const T& front() const { return m_Data[0]; }
    const T& back() const { return m_Data[m_Size - 1]; }

    void push_back(const T& value) {
        if (m_Size == m_Capacity) Grow(m_Size + 1);
        m_Data[m_Size++] = value;
    }
    // Only the capacity changes: when the memory cannot be had, nothing does.
    void reserve(std::size_t count) {
        if (count > m_Capacity) Reallocate(count);
    }
    // New elements are zero.
    void resize(std::size_t count) {
        Shrinking();
        if (count > m_Capacity) Grow(count);
        if (count > m_Size && m_Size < m_Written)
            std::memset(static_cast<void*>(m_Data + m_Size), 0,
                        (std::min(count, m_Written) - m_Size) * sizeof(T));
        m_Size = count;
        if (m_Written < m_Size) m_Written = m_Size;
    }
    // Like resize, but elements that were written before keep whatever they
    // hold: for callers that overwrite every element anyway.
    void ResizeForOverwrite(std::size_t count) {
        Shrinking();
        if (count > m_Capacity) Grow(count);
        m_Size = count;
        if (m_Written < m_Size) m_Written = m_Size;
    }
    // Keeps the memory for the next fill.
    void clear() {
        Shrinking();
        m_Size = 0;
    }
    // Gives the memory back.
    void Release() {
        if (m_Data) LargeBlock::Free(m_Data, m_Capacity * sizeof(T));
        m_Data = nullptr;
        m_Size = m_Capacity = m_Written = 0;
    }

private:
    // push_back writes past m_Written without moving it; before the size
    // drops, the elements it wrote are marked as written.
    void Shrinking() {
        if (m_Written < m_Size) m_Written = m_Size;
    }
    void Swap(LargeArray& other) noexcept {
        std::swap(m_Data, other.m_Data);
        std::swap(m_Size, other.m_Size);
        std::swap(m_Capacity, other.m_Capacity);
        std::swap(m_Written, other.m_Written);
    }
    void Grow(std::size_t atLeast) { Reallocate(std::max(atLeast, m_Capacity * 2)); }
    void Reallocate(std::size_t count) {
        const std::size_t bytes = LargeBlock::Rounded(count * sizeof(T));
        m_Data = static_cast<T*>(m_Data ? LargeBlock::Reallocate(m_Data, m_Capacity * sizeof(T), bytes)
                                        : LargeBlock::Allocate(bytes));
        m_Capacity = bytes / sizeof(T);
    }

    T* m_Data = nullptr;
    std::size_t m_Size = 0;
    std::size_t m_Capacity = 0;
    std::size_t m_Written = 0;  // elements from here on were never written: still zero
};
