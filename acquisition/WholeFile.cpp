#include "acquisition/WholeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <sys/stat.h>

bool ReadWholeFile(const std::string& Filename, std::string& Contents, std::string& Description) {
    Contents.clear();
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(Filename.c_str(), "rb"));
    struct stat info {};
    if (!file || ::fstat(::fileno(file.get()), &info) != 0) {
        Description = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        Description = std::strerror(EISDIR);
        return false;
    }
    constexpr std::size_t Block = 1 << 24;
    std::size_t size = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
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
