#pragma once

#include "platform/SaveTarget.h"

// What a save gives the file that takes the place of another, beyond its
// bytes, as careful editors do. The file is made private to its writer
// (TemporaryFile); these widen it only to what the old file allowed, or to
// what a new file of the folder gets, and never on the way there: each file
// goes from private to its final permissions in one step. Each step is done
// where the system allows and skipped where it does not, and one whose
// outcome would be unknown leaves the file private; only a file that must
// leave a former owner his access (Keep) fails where it cannot.
namespace FileAttributes {

// Gives the file open as Fd what Target has: its owner (only the superuser
// may give a file away), its group (any member of it may keep it), its
// permission bits, its access control list and its user extended attributes
// ("user.*"). Where the group cannot be kept, the group the file has instead
// gets no more than everyone else had: its bits, or its entry in the list,
// are cut to those of others (and of every named group of the list), and
// the list's mask to what its entries still need.
//
// Where the owner cannot be kept, the file is the saver's, and its list
// gives him what he could ask of the old file at once and no more, and the
// former owner, by name, what he had as its owner (AccessList::
// PassOwnership); where the mode alone does the same, it has no list. (As
// its owner the saver may change its permissions later; only writing in
// place, which a kill could leave half written, would keep it the former
// owner's.) False where that cannot be done (a file system without lists,
// an old list that cannot be read): the file stays private, and must not
// take the old one's place, which would shut its owner out.
bool Keep(const SaveTarget& Target, int Fd);

// Gives the file open as Fd the permissions any new file made in the folder
// open as FolderFd gets: those of the folder's default access control list,
// or else read and write for everyone less the umask.
void AsNewFile(int FolderFd, int Fd);

}  // namespace FileAttributes
