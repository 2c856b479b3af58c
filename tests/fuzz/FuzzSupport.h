#pragma once

// What every fuzz target shares: a desktop that shows nothing, a scratch
// folder for the input file and the files written, the seeding of an empty
// corpus folder, and the check that turns a broken property into a finding.
#include "platform/Desktop.h"
#include "platform/ProgramFolder.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace FuzzSupport {

namespace fs = std::filesystem;

// Answers every box with its first button, shows nothing and keeps the
// titles of the boxes.
class SilentDesktop : public Desktop {
public:
    MsgResult MessageBox(const std::string&, const std::string& title, MsgIcon, MsgButtons) override {
        Titles.push_back(title);
        return MsgResult::OK;
    }
    std::vector<std::string> Titles;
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

// A property of the program that does not hold: reported and ended as a
// crash, so that libFuzzer keeps the input.
inline void Require(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "Property broken: %s\n", property);
    std::abort();
}

inline void WriteFile(const fs::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace FuzzSupport
