/*
 * Double-buffers output to an AtomicFile: the caller fills one buffer while a BackgroundJob writes
 * the other. WriteFormatted does the same with rounds of chunk texts formatted on ParallelChunks
 * workers. The Wait before each new job rethrows the last write's failure on the caller's thread.
 */
#include "platform/BackgroundWriter.h"

#include "platform/AtomicFile.h"
#include "platform/ParallelChunks.h"

#include <algorithm>
#include <vector>

BackgroundWriter::BackgroundWriter(AtomicFile& File, std::size_t BlockSize) : m_File(File), m_BlockSize(BlockSize) {
    m_Buffers[0].reserve(BlockSize + 256);
}

void BackgroundWriter::Wait() {
    if (!m_Writer) return;
    m_Writer->Wait();
    m_Writer.reset();
}

void BackgroundWriter::Hand() {
    Wait();
    std::string& full = m_Buffers[m_Filling];
    // The job holds a reference to full, which is not touched again until the next Hand or Finish
    // waits for the write.
    m_Writer.emplace([this, &full](const BackgroundJob&) { m_File.Write(full); });
    m_Filling ^= 1;
    m_Buffers[m_Filling].clear();  // its write is done
}

void BackgroundWriter::Finish() {
    Wait();
    m_File.Write(Buffer());
    Buffer().clear();
}

namespace {

// The text of one chunk; each is filled by a thread of its own, so they keep
// apart in the cache.
struct alignas(64) ChunkText {
    std::string Bytes;
};

}  // namespace

void WriteFormatted(AtomicFile& File, std::size_t Count,
                    const std::function<void(std::string& Out, std::size_t Index)>& Format) {
    constexpr std::size_t RoundItems = 1 << 19;
    constexpr std::size_t MinChunk = 1 << 14;
    ParallelChunks workers;
    std::array<std::vector<ChunkText>, 2> rounds;
    // writer is declared after rounds, so even on an exception it is stopped and joined before the
    // texts it reads are freed.
    std::optional<BackgroundJob> writer;  // of the round before
    // 1,200,000 items give rounds of 524288, 524288 and 151424; round r+2 reuses round r's texts,
    // whose write was waited for in round r+1.
    for (std::size_t first = 0, round = 0; first < Count; first += RoundItems, ++round) {
        const std::size_t items = std::min(RoundItems, Count - first);
        std::vector<ChunkText>& texts = rounds[round % 2];
        texts.resize(ParallelChunks::CountFor(items, MinChunk));
        workers.ForEach(items, MinChunk, [&](std::size_t chunk, std::size_t begin, std::size_t end) {
            std::string& out = texts[chunk].Bytes;
            out.clear();
            for (std::size_t i = first + begin; i < first + end; ++i) Format(out, i);
        });
        if (writer) writer->Wait();  // the round before is written
        writer.emplace([&File, &texts](const BackgroundJob&) {
            for (const ChunkText& text : texts) File.Write(text.Bytes);
        });
    }
    if (writer) writer->Wait();
}
