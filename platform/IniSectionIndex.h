#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

// Finds the first section of a name among any number of sections in a time
// that does not depend on their number: the positions of the sections in an
// open-addressing table keyed by a hash of their names folded by Cp1252's
// rule, at most two thirds full.
//
// The index holds no names: it asks isNamed(position) whether the section at
// a position has the name looked for, and only when the hashes agree.
class IniSectionIndex {
public:
    static constexpr std::size_t None = static_cast<std::size_t>(-1);

    // Names that match without regard to case hash alike.
    static std::uint32_t Hash(std::string_view rawName);

    // Indexes sections 0 to hashes.size() - 1 anew; hashes[p] is the hash of
    // the name of section p, and sameName(p, q) whether two sections have
    // the same name.
    template <class SameName>
    void Build(const std::deque<std::uint32_t>& hashes, SameName sameName) {
        Reset(hashes.size());
        // The slots of successive sections lie far apart: each is asked of
        // the memory some sections ahead of its turn, so that the waits overlap.
        constexpr std::size_t Ahead = 32;
        auto ahead = hashes.begin() + static_cast<std::ptrdiff_t>(std::min(Ahead, hashes.size()));
        std::size_t position = 0;
        for (const std::uint32_t hash : hashes) {
            if (ahead != hashes.end()) __builtin_prefetch(&m_Slots[Home(*ahead++)]);
            Add(position, hash, [&](std::size_t other) { return sameName(other, position); });
            ++position;
        }
    }

    // Adds the section at position, the last of `sections`, unless a section
    // of its name is in already; false, and nothing added, when the index
    // has no room for that many sections (Build it anew).
    template <class IsNamed>
    bool Append(std::size_t position, std::size_t sections, std::uint32_t hash, IsNamed isNamed) {
        if (2 * m_Slots.size() < 3 * sections) return false;
        Add(position, hash, isNamed);
        return true;
    }

    // The position of the first section of the name with that hash; None for none.
    template <class IsNamed>
    std::size_t Find(std::uint32_t hash, IsNamed isNamed) const {
        if (m_Slots.empty()) return None;
        const std::uint32_t slot = m_Slots[SlotOf(hash, isNamed)];
        return slot == 0 ? None : Position(slot);
    }

private:
    // A slot holds the position of a section + 1 in its low m_Bits bits (a
    // position is below two thirds of the slots) and the hash's bits above
    // those that chose its home slot in the others; 0 for a free slot.
    std::size_t Home(std::uint32_t hash) const { return hash & (m_Slots.size() - 1); }
    std::uint64_t Check(std::uint64_t slotOrHash) const { return slotOrHash >> m_Bits; }
    std::size_t Position(std::uint32_t slot) const { return (slot & (m_Slots.size() - 1)) - 1; }

    // Empties the index and makes room for that many sections.
    void Reset(std::size_t sections);

    template <class IsNamed>
    void Add(std::size_t position, std::uint32_t hash, IsNamed isNamed) {
        std::uint32_t& slot = m_Slots[SlotOf(hash, isNamed)];
        if (slot == 0) slot = static_cast<std::uint32_t>(Check(hash) << m_Bits | (position + 1));
    }

    // Where the name is, or the free slot where it would go.
    template <class IsNamed>
    std::size_t SlotOf(std::uint32_t hash, IsNamed isNamed) const {
        const std::size_t mask = m_Slots.size() - 1;
        for (std::size_t at = Home(hash);; at = (at + 1) & mask) {
            const std::uint32_t slot = m_Slots[at];
            if (slot == 0 || (Check(slot) == Check(hash) && isNamed(Position(slot)))) return at;
        }
    }

    std::vector<std::uint32_t> m_Slots;  // a power of two of them
    unsigned m_Bits = 0;                 // m_Slots.size() is 2 to this power
};
