// The running fields of many states at once.
#include "model/cTimingData.h"

void cTimingData::RunningOf(std::span<const std::int32_t> States, std::uint8_t* Running, bool* Idle) const {
    for (std::size_t k = 0; k < States.size(); ++k) {
        const std::int32_t i = States[k];
        if (i < 0 || i >= NumberOfStates()) CheckState(i);  // throws
        // States added since the last Refresh read as not validated.
        const bool validated = static_cast<std::size_t>(i) < m_Links.size();
        const StateLinks links = validated ? m_Links[static_cast<std::size_t>(i)] : StateLinks{};
        Running[k] = links.CurrRunningPerfID;
        Idle[k] = (links.Flags & FlagIdle) != 0;
    }
}
