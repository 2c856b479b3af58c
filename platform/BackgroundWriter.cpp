#include "platform/BackgroundWriter.h"

#include "platform/AtomicFile.h"

#include <system_error>

BackgroundWriter::BackgroundWriter(AtomicFile& File, std::size_t BlockSize) : m_File(File), m_BlockSize(BlockSize) {
    m_Buffers[0].reserve(BlockSize + 256);
}

BackgroundWriter::~BackgroundWriter() { Finish(); }

void BackgroundWriter::Wait() {
    if (m_Writer.joinable()) m_Writer.join();
}

void BackgroundWriter::Hand() {
    Wait();
    std::string& full = m_Buffers[m_Filling];
    try {
        m_Writer = std::thread([this, &full] { m_File.Write(full); });
    } catch (const std::system_error&) {
        m_File.Write(full);  // no thread to be had
    }
    m_Filling ^= 1;
    m_Buffers[m_Filling].clear();  // its write is done
}

void BackgroundWriter::Finish() {
    Wait();
    m_File.Write(Buffer());
    Buffer().clear();
}
