// Preloaded into a program, gives it the folders of a file system without
// unnamed temporary files: opening one (O_TMPFILE) fails as it does there,
// so the program makes named ones instead.
#undef _FORTIFY_SOURCE  // the checked inline openat would stand for this one

#include <cerrno>
#include <cstdarg>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

extern "C" int openat(int Folder, const char* Path, int Flags, ...)
{
    if ((Flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    mode_t mode = 0;
    if (Flags & O_CREAT) {
        va_list arguments;
        va_start(arguments, Flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    return static_cast<int>(::syscall(SYS_openat, Folder, Path, Flags, mode));
}

// The same call under its large-file name.
extern "C" int openat64(int Folder, const char* Path, int Flags, ...) __attribute__((alias("openat")));
