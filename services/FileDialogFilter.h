#pragma once

#include <string>
#include <vector>

// File-dialog filters written as "description|pattern|description|pattern".
// Both "|" and ":" separate the pieces; an empty piece ends the list and a
// description without a pattern is dropped.
struct FileFilterPair {
    std::string Description;
    std::string Pattern;
};

namespace FileDialogFilter {

std::vector<FileFilterPair> Parse(const std::string& filter);

// The pair as a Qt name filter, "Text Files (*.txt)": the patterns separated
// by ";" become blank-separated, and "*.*" (any file) becomes "*".
std::string QtNameFilter(const FileFilterPair& pair);

// The filter as the desktop's list of pairs: every "|" and ":" becomes a
// NUL character, and two NUL characters end the list.
std::string PlatformList(const std::string& filter);

// The n-th pair (from 1) of such a list, its description and pattern with
// the NUL between them; an empty text when the list has no NUL at or after
// the pair's start.
std::string FilterPairAt(const std::string& list, int n);

}  // namespace FileDialogFilter
