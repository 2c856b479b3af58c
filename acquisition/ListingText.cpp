/*
 * Loads the file whole with the parallel reader, then settles the separator and cuts the lines
 * into parts. Read clears the parts first, so a failed read leaves none.
 */
#include "acquisition/ListingText.h"

#include "platform/ParallelChunks.h"
#include "platform/ParallelRead.h"

namespace {

// The size handed to CutIntoParts: 4 << 20 is 4,194,304 bytes.
constexpr std::size_t PartSize = 4 << 20;

}  // namespace

bool ListingText::Read(const std::string& Filename, std::string& Description, ParallelChunks& Workers) {
    m_Parts.clear();
    if (!ReadFileInParallel(Filename, m_Bytes, Description, Workers)) return false;

    const std::string_view bytes = Bytes();
    const std::size_t lf = bytes.find('\n');
    if (lf == std::string_view::npos)
        m_Separator = "\r";
    else
        m_Separator = lf > 0 && bytes[lf - 1] == '\r' ? "\r\n" : "\n";
    bool crLf = false;
    m_Parts = CutIntoParts(bytes, m_Separator, PartSize, Workers, &crLf);
    if (crLf) {
        m_Separator = "\r\n";
        m_Parts = CutIntoParts(bytes, m_Separator, PartSize, Workers);
    }
    return true;
}

void ListingText::Release() {
    m_Parts.clear();
    m_Bytes.Release();
}
