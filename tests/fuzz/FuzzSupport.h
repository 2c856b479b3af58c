#pragma once

// What every fuzz target of the importers shares: a desktop that shows
// nothing, a scratch folder for the input file and the import log, and the
// seeding of an empty corpus folder.
#include "platform/Desktop.h"
#include "platform/ProgramFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace FuzzSupport {

namespace fs = std::filesystem;

// Answers every box with its first button and shows nothing.
class SilentDesktop : public Desktop {
public:
    MsgResult MessageBox(const std::string&, const std::string&, MsgIcon, MsgButtons) override {
        return MsgResult::OK;
    }
    void PushBusyPointer() override {}
    void PopBusyPointer() override {}
    void DoEvents() override {}
};

// The scratch folder of this process, removed at exit. Memory-backed when
// possible: every import writes and syncs its log.
inline const fs::path& WorkFolder() {
    static const fs::path folder = [] {
        std::error_code ec;
        const fs::path root = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm")
                                                                : fs::temp_directory_path();
        fs::path f = root / ("zvr_fuzz_" + std::to_string(getpid()));
        fs::create_directories(f);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(WorkFolder(), ec);
        });
        return f;
    }();
    return folder;
}

// Points the program folder at the scratch folder and seeds the corpus
// folder (the first argument that is not a flag) when it is empty.
inline void Initialize(int* argc, char*** argv, void (*WriteSeeds)(const fs::path&)) {
    ProgramFolder::SetPath(WorkFolder());
    for (int i = 1; i < *argc; ++i) {
        const std::string arg = (*argv)[i];
        if (arg.empty() || arg[0] == '-') continue;
        std::error_code ec;
        fs::create_directories(arg, ec);
        if (fs::is_directory(arg, ec) && fs::is_empty(arg, ec)) WriteSeeds(arg);
        break;
    }
}

}  // namespace FuzzSupport
