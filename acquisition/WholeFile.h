#pragma once

#include <string>

// Reads a whole file into Contents in large blocks. On failure returns false
// with the reason in Description (the system's text, such as "No such file
// or directory"); Contents then holds what was read.
bool ReadWholeFile(const std::string& Filename, std::string& Contents, std::string& Description);
