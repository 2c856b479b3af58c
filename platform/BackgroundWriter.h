#pragma once

#include "platform/BackgroundJob.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

class AtomicFile;

// Output for an AtomicFile in large blocks: the caller appends to Buffer()
// and calls Filled(); each full block is written on a thread of its own
// while the caller fills the next one, and Finish writes the rest. The file
// receives the same bytes in the same order as from direct writes. What a
// write throws on the writer's thread is thrown by the next Filled that
// hands a block on, or by Finish, on the caller's thread: the file is then
// not to be committed.
class BackgroundWriter {
public:
    explicit BackgroundWriter(AtomicFile& File, std::size_t BlockSize = 4 << 20);
    // Waits for the write under way; what Finish did not write is not written.
    ~BackgroundWriter() = default;
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    std::string& Buffer() { return m_Buffers[m_Filling]; }
    // Hands the buffer on once it holds a block.
    void Filled() {
        if (Buffer().size() >= m_BlockSize) Hand();
    }
    // Writes what is left and waits for the writes.
    void Finish();

private:
    void Hand();
    void Wait();

    AtomicFile& m_File;
    std::size_t m_BlockSize;
    std::array<std::string, 2> m_Buffers;
    std::size_t m_Filling = 0;
    std::optional<BackgroundJob> m_Writer;  // last: waited for before the buffers go
};

// Writes Count items to File, the text of each made by Format(Out, Index)
// appended to Out. The items are formatted in rounds, the chunks of a round
// on worker threads while the round before is written; the file receives
// the same bytes as from formatting item by item. What a write or a Format
// throws is thrown here, on the caller's thread.
void WriteFormatted(AtomicFile& File, std::size_t Count,
                    const std::function<void(std::string& Out, std::size_t Index)>& Format);
