#pragma once

#include <string>

class cTimingData;

// What is wrong with a trace store, or nothing when it is whole: every column
// as long as the number of states, every state's value and time readable,
// the running time that of the last state, and the validation either none
// or complete (each PerfID's states valid states of it, in order and as
// many as it counts, every chain link within the trace).
std::string TraceFlaws(const cTimingData& Trace);

// What keeps a walk along a chain of a trace with states from ending, or
// nothing when every walk ends: from the first state of the valid states,
// of each PerfID a table can hold and of the execution thread, the next
// links reach NumberOfStates in as many steps as the chain counts states.
// For a trace as an import or a load leaves it, which must never send a
// walk round in circles.
std::string EndlessWalks(const cTimingData& Trace);
