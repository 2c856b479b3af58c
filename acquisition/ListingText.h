#pragma once

#include "platform/LargeArray.h"
#include "platform/TextParts.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ParallelChunks;

// A text listing read whole, with the line separator of the whole file (CR
// LF when the file holds a CR LF anywhere, else LF when it holds an LF, else
// CR, as TextLines picks it), and its lines cut into parts of about equal
// size for worker threads.
//
// The first LF settles the separator when a CR stands before it (CR LF) or
// when there is none (CR). Otherwise the file is taken for LF, and the
// workers that count the lines of the parts watch for a CR before an LF: if
// one turns up, the parts are cut and counted again at CR LF.
class ListingText {
public:
    using Part = TextPart;

    // False with the reason when the file is no regular file (a FIFO, a device
    // or a folder is refused before it is read) or cannot be opened or read.
    bool Read(const std::string& Filename, std::string& Description, ParallelChunks& Workers);

    const std::vector<Part>& Parts() const { return m_Parts; }
    std::int64_t LineCount() const { return m_Parts.empty() ? 0 : m_Parts.back().FirstLine + m_Parts.back().Lines; }

    // Gives the memory back; no part is left.
    void Release();

    // The line of a part's Text that starts at At; At moves to the next.
    std::string_view LineAt(std::string_view Text, std::size_t& At) const { return ::LineAt(Text, m_Separator, At); }

private:
    std::string_view Bytes() const { return {m_Bytes.data(), m_Bytes.size()}; }

    LargeArray<char> m_Bytes;
    std::string_view m_Separator;
    std::vector<Part> m_Parts;
};
