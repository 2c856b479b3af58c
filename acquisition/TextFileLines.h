#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Walks the lines of a text file in large blocks, without a string per line.
// Open picks the separator for the whole file, as TextLines does for a text
// in memory: CR LF when the file holds a CR LF anywhere, else LF when it
// holds an LF, else CR (reading up to the first CR LF to tell). Next then hands out the
// lines in order; a line stays valid until the next call.
class TextFileLines {
public:
    TextFileLines();
    ~TextFileLines();
    TextFileLines(const TextFileLines&) = delete;
    TextFileLines& operator=(const TextFileLines&) = delete;

    // False with the system's reason when the file cannot be opened or read.
    bool Open(const std::string& Filename, std::string& Description);

    // The next line (without its separator) and true, or false at the end.
    // Throws ZvrError when the file cannot be read any more.
    bool Next(std::string_view& Line);
    // Instead of Next: the next lines, as many as a read block holds whole,
    // as one text with their separators (the last line of the file may be
    // unended); false at the end. Valid until the next call; not counted in
    // LineNumber.
    bool NextBlock(std::string_view& Block);
    // 1-based number of the line Next returned last.
    std::int64_t LineNumber() const { return m_LineNumber; }
    // The separator picked for the whole file.
    std::string_view Separator() const { return m_Separator; }

private:
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    bool TakeBuffered(std::string_view& Line);  // a line the buffer holds whole
    bool Fill();  // moves the unread rest to the front and reads more; false at the end

    std::unique_ptr<std::FILE, FileCloser> m_File;
    std::string m_Separator;
    std::int64_t m_LineNumber = 0;
    std::vector<char> m_Buffer;
    std::size_t m_Begin = 0;  // unread bytes are m_Buffer[m_Begin, m_End)
    std::size_t m_End = 0;
    bool m_AtEnd = false;
};
