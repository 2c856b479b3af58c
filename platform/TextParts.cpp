/*
 * Finds line separators and cuts a text into parts of whole lines for counting on workers.
 * CutIntoParts cuts just after separators found with FindSeparator, has the workers count each
 * part's lines, then chains those counts into each part's first line index. LineAt walks one
 * part's lines with the same search.
 */
#include "platform/TextParts.h"

#include "platform/ParallelChunks.h"

#include <algorithm>
#include <atomic>
#include <cstring>

// Only the separator's last character is searched for. For CR LF a hit counts only with a CR just
// before it, so "a\r\nb" gives 1. An LF at Text's first position never matches, as its CR would
// lie outside Text.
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

std::vector<TextPart> CutIntoParts(std::string_view Text, std::string_view Separator, std::size_t PartSize,
                                   ParallelChunks& Workers, bool* CrBeforeLf) {
    constexpr std::size_t MaxParts = 256;
    // Example: 1000 bytes with PartSize 300 give 3 parts, cut near 333 and 666. A PartSize of 0
    // acts as 1, and no more than 256 parts are made.
    const std::size_t count = std::clamp<std::size_t>(Text.size() / std::max<std::size_t>(PartSize, 1), 1, MaxParts);
    std::vector<TextPart> parts;
    for (std::size_t p = 0, begin = 0; p < count && (begin < Text.size() || parts.empty()); ++p) {
        std::size_t end = Text.size();
        // Each cut is searched from the even share or from begin, whichever is later. A search
        // that starts between a CR and its LF skips that pair, so no part splits one.
        const std::size_t nominal = std::max(begin, Text.size() / count * (p + 1));
        if (p + 1 < count && nominal < Text.size()) {
            const std::size_t at = FindSeparator(Text.substr(nominal), Separator);
            if (at != std::string_view::npos) end = nominal + at + Separator.size();
        }
        parts.push_back({Text.substr(begin, end - begin), 0, 0});
        begin = end;
    }

    // A separator is counted where its last character stands. Only at LF
    // alone does a CR before it tell of a CR LF: at CR alone it is the end of
    // an empty line.
    const char last = Separator.back();
    const bool crLf = Separator.size() == 2;
    const bool lfAlone = Separator == "\n";
    std::atomic<bool> crBeforeLf{false};
    Workers.ForEachItem(parts.size(), [&](std::size_t p, std::size_t) {
        const std::string_view text = parts[p].Text;
        const char* const end = text.data() + text.size();
        std::int64_t lines = 0;
        bool cr = false;
        for (const char* at = text.data();
             (at = static_cast<const char*>(std::memchr(at, last, static_cast<std::size_t>(end - at)))); ++at) {
            // at[-1] may lie in the previous part, which is still inside Text; only Text's very
            // first byte has nothing before it.
            const bool afterCr = at != Text.data() && at[-1] == '\r';
            lines += !crLf || afterCr;
            cr = cr || afterCr;
        }
        parts[p].Lines = lines;
        if (cr && lfAlone) crBeforeLf = true;
    });
    if (CrBeforeLf) *CrBeforeLf = crBeforeLf;

    if (!Text.empty() && !Text.ends_with(Separator)) ++parts.back().Lines;  // the last line, unended
    // This runs after all workers have finished, as each FirstLine needs the counts of every part
    // before it.
    for (std::size_t p = 1; p < parts.size(); ++p) parts[p].FirstLine = parts[p - 1].FirstLine + parts[p - 1].Lines;
    return parts;
}

// Example: in "ab\ncd" with "\n", At 0 gives "ab" and At 3, then "cd" and At 5. With no separator
// left, the rest is returned and At becomes Text.size().
std::string_view LineAt(std::string_view Text, std::string_view Separator, std::size_t& At) {
    const std::string_view rest = Text.substr(At);
    const std::size_t length = FindSeparator(rest, Separator);
    if (length == std::string_view::npos) {
        At = Text.size();
        return rest;
    }
    At += length + Separator.size();
    return rest.substr(0, length);
}
