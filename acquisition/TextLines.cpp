/*
 * Hands out the lines of a text one by one, moving a position past each separator it finds.
 */
#include "acquisition/TextLines.h"

#include "platform/TextParts.h"

TextLines::TextLines(std::string_view Text) : m_Text(Text) {
    // CR LF is tried first because such a text also holds LF; a text with neither, even an empty
    // one, gets CR.
    if (Text.find("\r\n") != std::string_view::npos)
        m_Separator = "\r\n";
    else if (Text.find('\n') != std::string_view::npos)
        m_Separator = "\n";
    else
        m_Separator = "\r";
}

bool TextLines::Next(std::string_view& Line) {
    if (m_Pos >= m_Text.size()) return false;
    const std::string_view rest = m_Text.substr(m_Pos);
    const std::size_t at = FindSeparator(rest, m_Separator);
    if (at == std::string_view::npos) {
        Line = rest;
        m_Pos = m_Text.size();
    } else {
        Line = rest.substr(0, at);
        m_Pos += at + m_Separator.size();
    }
    ++m_LineNumber;
    return true;
}
