#pragma once

#include "platform/LargeArray.h"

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
    // Whole lines, each with its separator (the last line of the file may
    // have none); FirstLine is the 0-based index of its first line.
    struct Part {
        std::string_view Text;
        std::int64_t FirstLine = 0;
        std::int64_t Lines = 0;
    };

    // False with the system's reason when the file cannot be opened or read.
    bool Read(const std::string& Filename, std::string& Description, ParallelChunks& Workers);

    std::string_view Separator() const { return m_Separator; }
    const std::vector<Part>& Parts() const { return m_Parts; }
    std::int64_t LineCount() const { return m_Parts.empty() ? 0 : m_Parts.back().FirstLine + m_Parts.back().Lines; }

    // Gives the memory back; no part is left.
    void Release();

    // Where the next line of a part's Text starts at At: the line (without
    // its separator) and the start of the one after it.
    std::string_view LineAt(std::string_view Text, std::size_t& At) const;

private:
    std::string_view Bytes() const { return {m_Bytes.data(), m_Bytes.size()}; }
    bool ReadFile(const std::string& Filename, std::string& Description, ParallelChunks& Workers);
    // Cuts the parts at the separator and counts their lines; false when the
    // separator is LF and a CR LF turned up.
    bool CutAndCount(ParallelChunks& Workers);

    LargeArray<char> m_Bytes;
    std::string_view m_Separator;
    std::vector<Part> m_Parts;
};
