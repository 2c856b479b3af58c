/*
 * Turns a filter string of alternating descriptions and patterns into parsed pairs, Qt name
 * filters or the NUL-separated desktop list, and picks one pair back out of that list. Parse and
 * PlatformList treat '|' and ':' alike, so both views of a filter split at the same places.
 */
#include "services/FileDialogFilter.h"

#include <algorithm>

namespace {

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::vector<FileFilterPair> FileDialogFilter::Parse(const std::string& filter) {
    std::vector<std::string> pieces;
    std::string piece;
    for (const char c : filter) {
        if (c == '|' || c == ':') {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    // The piece after the last separator is kept too, so "a|b" gives two pieces and a trailing
    // separator gives an empty last piece.
    pieces.push_back(piece);

    std::vector<FileFilterPair> pairs;
    for (std::size_t i = 0; i + 1 < pieces.size(); i += 2) {
        // Stops at the first empty piece, so "Text|*.txt||All|*.*" yields only the Text pair; an
        // odd piece left at the end fails the loop bound and is dropped.
        if (pieces[i].empty() || pieces[i + 1].empty()) break;
        pairs.push_back({pieces[i], pieces[i + 1]});
    }
    return pairs;
}

std::string FileDialogFilter::QtNameFilter(const FileFilterPair& pair) {
    std::string result = pair.Description + " (";
    bool any = false;
    std::string::size_type start = 0;
    // The <= also visits the empty piece after a trailing ';' and runs once for an empty pattern;
    // empty or blank pieces are skipped.
    while (start <= pair.Pattern.size()) {
        auto end = pair.Pattern.find(';', start);
        if (end == std::string::npos) end = pair.Pattern.size();
        const std::string pattern = Trimmed(pair.Pattern.substr(start, end - start));
        if (!pattern.empty()) {
            if (any) result += ' ';
            result += pattern == "*.*" ? "*" : pattern;
            any = true;
        }
        start = end + 1;
    }
    // A pattern of only blanks or semicolons still gives a usable filter, "Desc (*)".
    if (!any) result += '*';
    return result + ')';
}

std::string FileDialogFilter::PlatformList(const std::string& filter) {
    std::string list = filter;
    std::replace_if(list.begin(), list.end(), [](char c) { return c == '|' || c == ':'; }, '\0');
    return list + std::string(2, '\0');
}

std::string FileDialogFilter::FilterPairAt(const std::string& list, int n) {
    if (n < 1) return {};
    // Each pair ends at the second NUL after its start.
    std::string::size_type start = 0;
    // Skips 2·(n−1) NULs: for n=2 in "A\0a\0B\0b\0\0" it passes two and starts at "B".
    for (int skip = 2 * (n - 1); skip > 0 && start < list.size(); --skip) {
        const auto nul = list.find('\0', start);
        start = nul == std::string::npos ? list.size() : nul + 1;
    }
    const auto first = list.find('\0', start);
    if (first == std::string::npos) return {};
    const auto second = list.find('\0', first + 1);
    // With no second NUL, the pair runs to the end of the list.
    return list.substr(start, (second == std::string::npos ? list.size() : second) - start);
}
