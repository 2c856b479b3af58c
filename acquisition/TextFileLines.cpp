/*
 * Reads a text file through one growable buffer. Open scans from the start up to the first CR LF
 * to pick the separator, then rewinds. Next and NextBlock take whole lines from the unread window
 * m_Begin to m_End, calling Fill to slide that window to the front and read more. Returned views
 * point into that buffer.
 */
#include "acquisition/TextFileLines.h"

#include "acquisition/TextLines.h"
#include "model/Errors.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr std::size_t BlockSize = 1 << 22;

}  // namespace

TextFileLines::TextFileLines() = default;
TextFileLines::~TextFileLines() = default;

bool TextFileLines::Open(const std::string& Filename, std::string& Description) {
    RegularFile file(Filename);
    const std::uint64_t size = file.Size();
    m_File.reset(file.TakeStream());
    if (!m_File) {
        Description = file.Reason();
        return false;
    }

    // First pass: which separators occur. It ends at the first CR LF, which
    // settles the question (in most listings within the first line).
    m_Buffer.resize(static_cast<std::size_t>(std::clamp<std::uint64_t>(size + 1, 4096, BlockSize)));
    // The buffer just sized holds the file plus one byte, within 4096 and BlockSize: a 100-byte
    // file gets 4096 bytes, a 10 MB file 4 MiB per read.
    bool crlf = false, lf = false;
    char last = 0;
    while (!crlf) {
        const std::size_t got = std::fread(m_Buffer.data(), 1, m_Buffer.size(), m_File.get());
        if (got == 0) break;
        const std::string_view block(m_Buffer.data(), got);
        // A CR LF split across two reads is caught by the previous block's last byte and this
        // block's first. Because got > 0, front and back are valid.
        crlf = (last == '\r' && block.front() == '\n') || FindSeparator(block, "\r\n") != std::string_view::npos;
        lf = lf || block.find('\n') != std::string_view::npos;
        last = block.back();
    }
    if (std::ferror(m_File.get())) {
        Description = std::strerror(errno);
        return false;
    }
    m_Separator = crlf ? "\r\n" : lf ? "\n" : "\r";

    // The scan's reads are discarded: Next starts again at byte 0 with an empty window.
    std::rewind(m_File.get());
    m_Begin = m_End = 0;
    m_AtEnd = false;
    m_LineNumber = 0;
    return true;
}

bool TextFileLines::Fill() {
    if (m_AtEnd) return false;
    const std::size_t rest = m_End - m_Begin;
    if (m_Begin > 0) std::memmove(m_Buffer.data(), m_Buffer.data() + m_Begin, rest);
    m_Begin = 0;
    m_End = rest;
    if (m_End == m_Buffer.size()) m_Buffer.resize(m_Buffer.size() * 2);  // a line longer than a block
    const std::size_t got = std::fread(m_Buffer.data() + m_End, 1, m_Buffer.size() - m_End, m_File.get());
    // A zero-byte read is an error only when ferror says so. Otherwise the end is recorded, and
    // later calls read nothing.
    if (got == 0) {
        if (std::ferror(m_File.get())) throw ZvrError(std::string("Error Reading File: ") + std::strerror(errno));
        m_AtEnd = true;
        return false;
    }
    m_End += got;
    return true;
}

bool TextFileLines::TakeBuffered(std::string_view& Line) {
    const std::string_view unread(m_Buffer.data() + m_Begin, m_End - m_Begin);
    const std::size_t at = FindSeparator(unread, m_Separator);
    if (at == std::string_view::npos) return false;
    Line = unread.substr(0, at);
    m_Begin += at + m_Separator.size();
    ++m_LineNumber;
    return true;
}

bool TextFileLines::Next(std::string_view& Line) {
    if (!m_File) return false;
    while (!TakeBuffered(Line)) {
        if (!Fill()) {
            // At the end, bytes after the last separator form an unended last line, and a file
            // ending in its separator gives no empty line: "a\nb" yields "a" and "b", while "a\n"
            // yields only "a".
            if (m_Begin == m_End) return false;
            Line = std::string_view(m_Buffer.data() + m_Begin, m_End - m_Begin);  // the last line, unended
            m_Begin = m_End;
            ++m_LineNumber;
            return true;
        }
    }
    return true;
}

bool TextFileLines::NextBlock(std::string_view& Block) {
    if (!m_File) return false;
    while (true) {
        const std::string_view unread(m_Buffer.data() + m_Begin, m_End - m_Begin);
        // A partial line after the last separator stays unread; the next Fill completes it.
        const std::size_t last = unread.rfind(m_Separator);  // the whole lines end there
        if (last != std::string_view::npos) {
            Block = unread.substr(0, last + m_Separator.size());
            m_Begin += Block.size();
            return true;
        }
        if (!Fill()) {
            if (m_Begin == m_End) return false;
            Block = std::string_view(m_Buffer.data() + m_Begin, m_End - m_Begin);  // the last line, unended
            m_Begin = m_End;
            return true;
        }
    }
}
