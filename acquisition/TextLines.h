#pragma once

#include <cstdint>
#include <string_view>

// Walks the lines of a whole text without copying them. The separator is
// picked once for the whole text: CR LF when the text holds a CR LF
// anywhere, else LF when it holds an LF, else CR. A separator at the very
// end closes the last line; nothing follows it.
class TextLines {
public:
    explicit TextLines(std::string_view Text);

    // The next line (without its separator) and true, or false at the end.
    bool Next(std::string_view& Line);
    // 1-based number of the line Next returned last.
    std::int32_t LineNumber() const { return m_LineNumber; }
    std::string_view Separator() const { return m_Separator; }

private:
    std::string_view m_Text;
    std::string_view m_Separator;
    std::size_t m_Pos = 0;
    std::int32_t m_LineNumber = 0;
};
