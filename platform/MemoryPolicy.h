#pragma once

// How the program's process takes memory from the system.
namespace MemoryPolicy {

// Blocks of a megabyte or more come straight from the system and go back to
// it when they are freed, whichever thread allocated them. (Left to itself,
// the C library raises that bound after the first such block is freed; later
// large blocks then come from the pools of the threads that asked for them,
// and a worker thread's pool keeps what it grew to after the work is done.)
void ReturnLargeBlocks();

}  // namespace MemoryPolicy
