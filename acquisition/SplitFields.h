#pragma once

#include <span>
#include <string_view>

// Cuts a line of a listing into fields. The text is trimmed of blanks at both
// ends; each field starts after the leading blanks of what remains and ends
// at the next Delimiter (exact comparison) or at the end of the text. Cutting
// stops once Fields is full: a Delimiter after the last field ends it and the
// rest of the text is dropped. Only the blank counts as white space.
//
// With " " as Delimiter runs of blanks separate like one and no field is
// empty; with "," two commas in a row give an empty field and blanks before
// a comma stay in the field. An empty text gives one empty field.
//
// Writes views into Text and returns how many fields were cut (1 to
// Fields.size(); Fields must hold at least one).
int SplitFields(std::string_view Text, std::string_view Delimiter, std::span<std::string_view> Fields);

// Text with the blanks at both ends removed.
std::string_view TrimBlanks(std::string_view Text);
