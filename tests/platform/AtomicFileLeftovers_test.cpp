// A save clears what interrupted saves of its own user left, and nothing of
// anyone else's, even where the folder would let it.
#include "platform/AtomicFile.h"

#include "support/FolderContents.h"
#include "support/Leftovers.h"
#include "support/OtherUser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

TEST(AtomicFileLeftovers, ASaveRemovesOnlyItsOwnUsersRegularFilesWithNoOtherName) {
    if (!OtherUser::CanSwitch()) GTEST_SKIP() << "only the superuser can save as other users";
    // 65534 is the user the save runs as, and the owner passed to Make for the leftovers.
    constexpr uid_t Nobody = 65534;
    // Runs once with unnamed and once with named temporary files, building the folder again each
    // time because the previous pass removes it.
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named temporary files" : "unnamed temporary files");
        const fs::path folder = fs::temp_directory_path() / "zvr_leftovers";
        fs::create_directories(folder);
        OtherUser::OpenTheWay(folder);
        // Anyone may write the folder, so the save could delete other users' leftovers; the test
        // shows that it does not.
        ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
        const std::vector<std::string> kept = Leftovers::Make(folder, "work.zvr", Nobody);

        EXPECT_EQ(OtherUser::Run(Nobody, Nobody, {}, [&] {
                      TemporaryFile::UseNamedFilesOnly(named);
                      AtomicFile file(folder / "work.zvr");
                      file.Write("new");
                      return file.Commit() ? std::string("saved") : file.Error();
                  }),
                  "saved");
        // The folder must hold exactly the names Make returned: the save removed its own user's
        // leftovers and nothing else.
        EXPECT_EQ(FolderContents::Names(folder), kept);
        fs::remove_all(folder);
    }
}
