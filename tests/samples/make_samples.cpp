// Writes a sample file of every importable trace kind into the folder given
// on the command line (the program folder's "data" subfolder).
#include "support/SampleFiles.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_samples FOLDER\n";
        return 2;
    }
    try {
        for (const auto& path : SampleFiles::WriteAll(argv[1])) std::cout << path.string() << '\n';
    } catch (const std::exception& e) {
        std::cerr << "make_samples: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
