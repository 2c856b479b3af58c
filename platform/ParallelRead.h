#pragma once

#include "platform/LargeArray.h"

#include <cstddef>
#include <filesystem>
#include <string>

class ParallelChunks;

// Reads the first Size bytes of the open file Fd into Out in pieces, one on
// each worker thread, so that the copies out of the system's file cache and
// the first touch of fresh memory go on at once. Got is the number of bytes
// read from the start without a gap (fewer than Size when the file is
// shorter). False, with errno set, when a read failed.
bool ReadInParallel(int Fd, char* Out, std::size_t Size, std::size_t& Got, ParallelChunks& Workers);

// Reads all of the open file Fd into Bytes: the Size bytes it had when it was
// opened with ReadInParallel, then whatever follows them. Bytes takes room
// for Size bytes and one more, and more only when the file has grown. False,
// with errno set, when a read failed; Bytes then holds what was read.
bool ReadAllInParallel(int Fd, std::size_t Size, LargeArray<char>& Bytes, ParallelChunks& Workers);

// Reads the regular file Path whole into Bytes (RegularFile, then
// ReadAllInParallel). False, with the reason in the system's words, when it
// is no regular file or cannot be opened or read; Missing, when given, then
// tells whether there is no file of that name. A file that is not opened
// leaves Bytes as it was.
bool ReadFileInParallel(const std::filesystem::path& Path, LargeArray<char>& Bytes, std::string& Reason,
                        ParallelChunks& Workers, bool* Missing = nullptr);
