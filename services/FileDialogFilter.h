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

}  // namespace FileDialogFilter
