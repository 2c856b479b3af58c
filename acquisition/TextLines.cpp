#include "acquisition/TextLines.h"

#include <cstring>

TextLines::TextLines(std::string_view Text) : m_Text(Text) {
    if (Text.find("\r\n") != std::string_view::npos)
        m_Separator = "\r\n";
    else if (Text.find('\n') != std::string_view::npos)
        m_Separator = "\n";
    else
        m_Separator = "\r";
}

std::size_t FindSeparator(std::string_view Text, std::string_view Separator) {
    const char last = Separator.back();
    for (std::size_t from = 0; from < Text.size();) {
        const void* hit = std::memchr(Text.data() + from, last, Text.size() - from);
        if (!hit) break;
        const auto at = static_cast<std::size_t>(static_cast<const char*>(hit) - Text.data());
        if (Separator.size() == 1) return at;
        if (at > 0 && Text[at - 1] == Separator[0]) return at - 1;
        from = at + 1;
    }
    return std::string_view::npos;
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
