#pragma once

#include <string>

class cTimingData;

// What is wrong with a trace store, or nothing when it is whole: every column
// as long as the number of states, every state's value and time readable,
// the running time that of the last state, and the validation either none
// or complete (each PerfID's states valid states of it, in order and as
// many as it counts, every chain link within the trace).
std::string TraceFlaws(const cTimingData& Trace);
