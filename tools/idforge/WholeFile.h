#pragma once

#include <string>

// Writes a file so that it is either the previous file, whole, or the new
// one: the text goes into a temporary file beside it, which takes its place
// only when every byte is on the disk.
//
// A symbolic link is followed where the system itself would follow it in a
// sticky folder everyone may write (the link is the user's or the folder
// owner's); what is already there must be a regular file the user may write,
// and one that nobody may write stays read-only for the superuser too. The
// new file keeps the old one's permissions, its owner and group where the
// system allows, its access control list and user extended attributes.
enum class WholeFileResult {
    Written,
    NotOpened,   // refused, or no temporary file could be made
    NotWritten,  // the text could not be written whole; the old file stays
};

WholeFileResult WriteWholeFile(const std::string& Name, const std::string& Text);
