// libFuzzer target: the INI reader and writer under the setup files and
// "ZVR.ini". Every input is a setup file. Properties:
// - a setup file parses and writes back the same bytes (once its line ends
//   are CR LF, which every written file has);
// - a key written into a new section leaves every other byte as it was, and
//   reads back;
// - the PerfID table read from it saves, and read back saves the same bytes
//   again.
// A crash, an exception that escapes, a hang or a sanitizer report is a
// finding too.
//
// Run: SetupFile_fuzz [libFuzzer flags] CORPUS_DIR
// The corpus folder is seeded with setup files, the samples among them.
#include "fuzz/FuzzSupport.h"
#include "model/cInifile.h"
#include "model/cPerfIDData.h"
#include "platform/IniDocument.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;
using FuzzSupport::Require;
using FuzzSupport::SilentDesktop;
using FuzzSupport::WorkFolder;

void WriteSeeds(const fs::path& corpus) {
    int n = 0;
    const auto seed = [&](const std::string& bytes) {
        std::ofstream(corpus / ("seed_" + std::to_string(n++)), std::ios::binary) << bytes;
    };
    SilentDesktop desktop;
    cPerfIDData table(desktop);
    for (std::int32_t i = 0; i < 3; ++i) {
        table.Add(i);
        table.SetName(i, "Task " + std::to_string(i));
        table.SetEntryID(i, 0x20 + i);
    }
    IniDocument setup;
    table.SaveSetup(setup, false);
    seed(setup.FileBytes());
    seed("[Task Table]\r\nAuto Hide=False\r\nUse MSB For Exit=True\r\nNumber Of Tasks=2\r\n"
         "[Task 0]\r\nName=A\r\nExit ID=00000081\r\n[Task 1]\r\nName = B \r\nColor=x\r\n");
    seed("free text\r\n[Quevra]\r\nPerfID Setup=C:\\setup\\a.PerfIDSetup\r\nAgt16700 Setup=\r\n");
    seed("[perfid table]\nnumber of perfids=70\n[PERFID 0]\nentry id=FFFFFFFFF\n[PerfID Table]\nBit To Set For Exit=40\n");
    seed("[a]\r\n=empty name\r\nk\r\nk=1=2\r\n[b\r\n]\r\n; comment\r\n\r\n");
    FuzzSupport::SeedSamples(corpus, {"Sample.PerfIDSetup", "ZVR.ini"});
}

// The bytes a file of these lines has once written: CR LF after every line.
std::string WithCrLf(std::string_view bytes) {
    std::string out;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        out.append(line).append("\r\n");
        start = end + 1;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzSupport::Initialize(argc, argv, WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string canonical = WithCrLf(bytes);
    Require(IniDocument::Parse(bytes).FileBytes() == canonical, "a setup file writes back its own bytes");

    // Through the access object, on disk: a key in a section of its own.
    const fs::path file = WorkFolder() / "input.ini";
    FuzzSupport::WriteFile(file, data, size);
    const IniDocument before = IniDocument::Parse(bytes);
    if (!before.HasSection("Fuzz Section")) {
        cInifile ini;
        ini.SetPath(file.string());
        ini.SetSection("Fuzz Section");
        ini.SetKey("Fuzz Key");
        ini.SetValue("fuzz value");
        Require(ini.Success(), "a key is written");
        Require(ini.Value() == "fuzz value", "a written key reads back");
        Require(FuzzSupport::ReadFile(file) == canonical + "[Fuzz Section]\r\nFuzz Key=fuzz value\r\n",
                "a new section leaves every other line as it was");
    }

    SilentDesktop desktop;
    cPerfIDData table(desktop);
    table.LoadSetup(before, false);
    IniDocument first;
    table.SaveSetup(first, false);
    cPerfIDData again(desktop);
    again.LoadSetup(first, false);
    IniDocument second;
    again.SaveSetup(second, false);
    Require(first.FileBytes() == second.FileBytes(), "a table read from a setup file saves the same twice");
    return 0;
}
