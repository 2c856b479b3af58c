// Writes a sample file of every importable trace kind and a sample data file
// into DATA_FOLDER, a sample PerfID setup into SETUP_FOLDER (the program
// folder's "data" and "setup" subfolders), and, unless the file is there
// already, the settings file SETTINGS naming that setup as the default setup,
// so that the samples import with their names and colours from the start.
#include "support/SampleFiles.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: make_samples DATA_FOLDER SETUP_FOLDER SETTINGS\n";
        return 2;
    }
    try {
        for (const auto& path : SampleFiles::WriteAll(argv[1])) std::cout << path.string() << '\n';
        const auto written = SampleFiles::WriteSetupAndDataFile(argv[2], argv[1]);
        for (const auto& path : written) std::cout << path.string() << '\n';
        if (!SampleFiles::WriteSettings(argv[3], written.front())) {
            std::cerr << "make_samples: cannot write " << argv[3] << '\n';
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "make_samples: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
