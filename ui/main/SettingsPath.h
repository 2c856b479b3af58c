#pragma once

#include <string>

// How "ZVR.ini" names a setup file. A path that the file's Windows-1252 text
// keeps exactly is written as it is, as it always was, so older files read as
// before. Any other path (a character Windows-1252 cannot hold, bytes that are
// not UTF-8, a line end, blanks at either end) is written as a file URL,
// "file://" and the path with every byte but printable ASCII escaped as %XX,
// which reads back byte for byte.
namespace SettingsPath {

std::string ToValue(const std::string& Path);
std::string FromValue(const std::string& Value);

}  // namespace SettingsPath
