// Writes a sample file of every importable trace kind and a sample data file
// into DATA_FOLDER, and a sample PerfID setup into SETUP_FOLDER (the program
// folder's "data" and "setup" subfolders).
#include "support/SampleFiles.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_samples DATA_FOLDER SETUP_FOLDER\n";
        return 2;
    }
    try {
        for (const auto& path : SampleFiles::WriteAll(argv[1])) std::cout << path.string() << '\n';
        for (const auto& path : SampleFiles::WriteSetupAndDataFile(argv[2], argv[1]))
            std::cout << path.string() << '\n';
    } catch (const std::exception& e) {
        std::cerr << "make_samples: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
