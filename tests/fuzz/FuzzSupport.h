#pragma once

// What every fuzz target shares: a desktop that shows nothing, a scratch
// folder for the input file and the files written, the seeding of the corpus
// folder (the program's sample files among the seeds), and the check that
// turns a broken property into a finding.
#include "platform/Desktop.h"
#include "platform/ProgramFolder.h"
#include "support/SampleFiles.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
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

// Points the program folder at the scratch folder and writes the seeds into
// the corpus folder (the first argument that is not a flag): the same files
// every run, so that a corpus kept from earlier runs holds them too.
inline void Initialize(int* argc, char*** argv, void (*WriteSeeds)(const fs::path&)) {
    ProgramFolder::SetPath(WorkFolder());
    for (int i = 1; i < *argc; ++i) {
        const std::string arg = (*argv)[i];
        if (arg.empty() || arg[0] == '-') continue;
        std::error_code ec;
        fs::create_directories(arg, ec);
        if (fs::is_directory(arg, ec)) WriteSeeds(arg);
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

// The program's sample files, as every build lays them into its "data" and
// "setup" folders, and the first "ZVR.ini": their bytes by file name.
inline std::map<std::string, std::string> Samples() {
    const fs::path folder = WorkFolder() / "samples";
    SampleFiles::WriteAll(folder);
    const auto written = SampleFiles::WriteSetupAndDataFile(folder, folder);
    SampleFiles::WriteSettings(folder / "ZVR.ini", written.front());
    std::map<std::string, std::string> samples;
    for (const auto& entry : fs::directory_iterator(folder))
        samples[entry.path().filename().string()] = ReadFile(entry.path());
    fs::remove_all(folder);
    return samples;
}

// Writes the named samples into the corpus folder, each after Prefix.
inline void SeedSamples(const fs::path& corpus, const std::vector<std::string>& Names, const std::string& Prefix = {}) {
    const std::map<std::string, std::string> samples = Samples();
    for (const std::string& name : Names)
        std::ofstream(corpus / ("sample_" + name), std::ios::binary) << Prefix << samples.at(name);
}

}  // namespace FuzzSupport
