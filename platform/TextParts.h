#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class ParallelChunks;

// Where the first Separator (one character, or CR LF) in Text starts, or
// npos. Finds CR LF through its LF, with memchr.
std::size_t FindSeparator(std::string_view Text, std::string_view Separator);

// A piece of a text for one worker: whole lines, each with its separator (the
// text's last line may have none). FirstLine is the 0-based index of its
// first line in the text.
struct TextPart {
    std::string_view Text;
    std::int64_t FirstLine = 0;
    std::int64_t Lines = 0;
};

// Cuts Text after separators into parts of about PartSize bytes (none
// empty, at least one) and counts their lines on the workers. At "\n",
// CrBeforeLf (when given) tells whether a CR stands before any LF.
std::vector<TextPart> CutIntoParts(std::string_view Text, std::string_view Separator, std::size_t PartSize,
                                   ParallelChunks& Workers, bool* CrBeforeLf = nullptr);

// The line of a part's Text that starts at At (without its separator); At
// moves to the start of the line after it.
std::string_view LineAt(std::string_view Text, std::string_view Separator, std::size_t& At);
