/*
 * Builds the shared-file cases: a fixed table of folder modes, file groups, modes and access
 * lists, with the access expected for the saver and for each other person. Make lays a case out on
 * disk. Observed asks OtherUser::MayAsk what each person may do. Expected renders the table's own
 * before or after access. Observed and Expected print the same "who uid: access" lines with the
 * saver first, so a test compares the two strings directly.
 */
#include "SharedFiles.h"

#include "AccessLists.h"
#include "OtherUser.h"

#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace AccessLists;
using namespace OtherUser;

namespace SharedFiles {

namespace {

// Ids that only the access lists and the people's Groups name. No person's Groups holds
// OtherGroup, so in the last case the file's group grants the saver nothing through membership.
constexpr gid_t Readers = 1007;  // named groups of the lists
constexpr gid_t Writers = 1008;
constexpr gid_t OtherGroup = 1009;  // one the saver is not in

// The saver runs as OtherUser::Member and the member as OtherUser::Excluded, both in SharedGroup.
// Each person's gid is the same number as its uid.
Person TheOwner(const std::string& Access) { return {"owner", Owner, Owner, {}, Access}; }
Person AMember(const std::string& Access) { return {"member", Excluded, Excluded, {SharedGroup}, Access}; }
Person AStranger(const std::string& Access) { return {"stranger", Stranger, Stranger, {}, Access}; }
Person TheSaver(const std::string& Access) { return {"saver", Member, Member, {SharedGroup}, Access}; }

// After is used only when the person has one, so a case spells out a second access just for those
// whose access the save changes. For example, a saver with Access "r--|-w-" and After "-w-" prints
// "saver <uid>: -w-" when After is true.
std::string Line(const Person& P, bool After) {
    return std::string(P.Who) + " " + std::to_string(P.Uid) + ": " + (After && !P.After.empty() ? P.After : P.Access) +
           "\n";
}

}  // namespace

// The function-local static builds the table once, on the first call, and the returned reference
// stays valid for the rest of the run. Each entry's fields follow Case's order: name, folder mode,
// folder default list, file group, file mode, file list, saver, others.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"the listing may only be written by the group, in a set-gid folder", 02775, "", SharedGroup, 0620, "",
         TheSaver("-w-"), {TheOwner("rw-"), AMember("-w-"), AStranger("---")}},
        {"the owner is outside the group", 0775, "", SharedGroup, 0660, "", TheSaver("rw-"),
         {TheOwner("rw-"), AMember("rw-"), AStranger("---")}},
        {"only the owner may execute it", 0775, "", SharedGroup, 0764, "", TheSaver("rw-"),
         {TheOwner("rwx"), AMember("rw-"), AStranger("r--")}},
        {"the list lets a user only write", 0775, "", SharedGroup, 0660,
         Acl({{Tag::Owner, 6}, {Tag::User, 2, Listed}, {Tag::Group, 4}, {Tag::Mask, 6}, {Tag::Others, 0}}),
         {"saver", Listed, Listed, {SharedGroup}, "-w-"}, {TheOwner("rw-"), AMember("r--"), AStranger("---")}},
        // The owner's entry, named now, widens the mask: a named user keeps
        // only what the old mask let through.
        {"named users and groups under a mask", 0775, "", SharedGroup, 0760,
         Acl({{Tag::Owner, 7}, {Tag::User, 7, Stranger}, {Tag::Group, 4}, {Tag::NamedGroup, 6, Readers},
              {Tag::Mask, 6}, {Tag::Others, 0}}),
         {"saver", Member, Member, {SharedGroup, Readers}, "rw-"},
         {TheOwner("rwx"), AMember("r--"), {"named", Stranger, Stranger, {}, "rw-"}}},
        // No one triple of an owner grants only what two groups granted
        // apart: the saver keeps the part he saved with.
        {"two groups grant a part each", 0775, "", SharedGroup, 0660,
         Acl({{Tag::Owner, 6}, {Tag::Group, 0}, {Tag::NamedGroup, 4, Readers}, {Tag::NamedGroup, 2, Writers},
              {Tag::Mask, 6}, {Tag::Others, 0}}),
         {"saver", Member, Member, {SharedGroup, Readers, Writers}, "r--|-w-", "-w-"},
         {TheOwner("rw-"), AMember("---"), {"reader", Listed, Listed, {Readers}, "r--"}}},
        {"the folder's default list names another user", 0775,
         Acl({{Tag::Owner, 7}, {Tag::User, 7, Listed}, {Tag::Group, 5}, {Tag::Mask, 7}, {Tag::Others, 0}}),
         SharedGroup, 0620, "", TheSaver("-w-"),
         {TheOwner("rw-"), AMember("-w-"), {"listed", Listed, Listed, {}, "---"}}},
        {"a group the saver is not in", 0775, "", OtherGroup, 0664,
         Acl({{Tag::Owner, 6}, {Tag::User, 6, Member}, {Tag::Group, 6}, {Tag::Mask, 6}, {Tag::Others, 4}}),
         TheSaver("rw-"), {TheOwner("rw-"), AStranger("r--")}},
    };
    return cases;
}

// Sets ownership and modes in order: the folder to uid 0 and SharedGroup, the file to Owner and
// the case's group, then the optional lists. The && chain stops at the first failing call, so
// false leaves the later steps undone. The file's list comes after chmod because chmod on a file
// that has a list rewrites its mask.
bool Make(const Case& Shared, const fs::path& Folder, const fs::path& File) {
    fs::create_directories(Folder);
    OpenTheWay(Folder);
    // The temporary stream writes and closes at the end of this statement, so the file exists with
    // its content before chown and chmod.
    std::ofstream(File) << "old";
    return ::chown(Folder.c_str(), 0, SharedGroup) == 0 && ::chmod(Folder.c_str(), Shared.FolderMode) == 0 &&
           ::chown(File.c_str(), Owner, Shared.Group) == 0 && ::chmod(File.c_str(), Shared.Mode) == 0 &&
           (Shared.List.empty() || SetAttribute(File, AccessLists::Access, Shared.List)) &&
           (Shared.FolderDefault.empty() || SetAttribute(Folder, Default, Shared.FolderDefault));
}

// Each Person is copied by the loop, so the case itself is never changed. The saver is asked last
// but printed first, to line up with Expected.
std::string Observed(const Case& Shared, const fs::path& File) {
    std::string seen;
    for (Person p : Shared.Others) {
        p.Access = OtherUser::MayAsk(p.Uid, p.Gid, p.Groups, File);
        seen += Line(p, false);
    }
    Person saver = Shared.Saver;
    saver.Access = OtherUser::MayAsk(saver.Uid, saver.Gid, saver.Groups, File);
    return Line(saver, false) + seen;
}

// Reads only the table, never the file system.
std::string Expected(const Case& Shared, bool After) {
    std::string expected = Line(Shared.Saver, After);
    for (const Person& p : Shared.Others) expected += Line(p, After);
    return expected;
}

}  // namespace SharedFiles
