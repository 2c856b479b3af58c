#pragma once

// Many message texts end in a run of blanks, which belongs to the text. The
// messages built from parts (a file name, a reason, a count) end in five.
inline constexpr char FiveBlanks[] = "     ";
