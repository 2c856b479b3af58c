#pragma once

#include <cstddef>
#include <functional>

// Runs Work(0) .. Work(Parts - 1) on the machine's cores and returns when
// every part is done. The parts must write to disjoint places, so that the
// result is the same whatever thread runs which part. A single part runs on
// the calling thread. The first exception a part throws is rethrown here
// once all threads have stopped.
void ParallelFor(std::size_t Parts, const std::function<void(std::size_t Part)>& Work);
