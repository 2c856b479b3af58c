/*
 * Reads a file into a string by sizing the buffer one byte past the reported size and reading
 * until end of file or an error, so a file whose size is unknown or changes while being read is
 * still read whole.
 */
#include "acquisition/WholeFile.h"

#include "platform/RegularFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

bool ReadWholeFile(const std::string& Filename, std::string& Contents, std::string& Description) {
    Contents.clear();
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    RegularFile regular(Filename);
    const auto size = static_cast<std::size_t>(regular.Size());
    std::unique_ptr<std::FILE, FileCloser> file(regular.TakeStream());
    if (!file) {
        Description = regular.Reason();
        return false;
    }
    constexpr std::size_t Block = 1 << 24;
    // With a size of 100 the buffer holds 101 bytes; fread returns 100 and sets end of file, so
    // the loop ends after one read.
    Contents.resize(size + 1);  // one byte over, so the first read meets the end
    std::size_t done = 0;
    while (true) {
        if (done == Contents.size()) Contents.resize(done + Block);  // the file grew or has no size
        const std::size_t got = std::fread(Contents.data() + done, 1, Contents.size() - done, file.get());
        done += got;
        if (got == 0 || std::feof(file.get()) || std::ferror(file.get())) break;
    }
    Contents.resize(done);
    if (std::ferror(file.get())) {
        Description = std::strerror(errno);
        return false;
    }
    return true;
}
