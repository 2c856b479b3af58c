#pragma once

#include "platform/LargeArray.h"

#include <cstddef>

class ParallelChunks;

// Reads the first Size bytes of the open file Fd into Out in pieces, one on
// each worker thread, so that the copies out of the system's file cache and
// the first touch of fresh memory go on at once. Got is the number of bytes
// read from the start without a gap (fewer than Size when the file is
// shorter). False, with errno set, when a read failed.
bool ReadInParallel(int Fd, char* Out, std::size_t Size, std::size_t& Got, ParallelChunks& Workers);

// Reads all of the open file Fd into Bytes: the Size bytes it had when it was
// opened with ReadInParallel, then whatever follows them. False, with errno
// set, when a read failed; Bytes then holds what was read.
bool ReadAllInParallel(int Fd, std::size_t Size, LargeArray<char>& Bytes, ParallelChunks& Workers);
