#include "model/TimelineIndex.h"

#include "model/TimeAxis.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"

#include <algorithm>

std::int32_t TimelineChain::Find(std::int32_t StateIndex) const {
    const auto it = std::lower_bound(State.begin(), State.end(), StateIndex);
    if (it == State.end() || *it != StateIndex) return Size();
    return static_cast<std::int32_t>(it - State.begin());
}

std::int32_t TimelineChain::LastInColumn(std::int32_t Pos, int Column, double EndTime,
                                         const TimeAxis& Axis) const {
    const std::int32_t runEnd = *std::lower_bound(RunEnds.begin(), RunEnds.end(), Pos);
    auto fits = [&](std::int32_t q) { return Time[q] < EndTime && Axis.PixelX(Time[q]) <= Column; };
    // Gallop from Pos, then bisect: within a run both conditions hold on a
    // prefix.
    std::int32_t good = Pos;
    std::int32_t step = 1;
    std::int32_t bad = runEnd + 1;
    while (good + step <= runEnd) {
        if (!fits(good + step)) {
            bad = good + step;
            break;
        }
        good += step;
        step *= 2;
    }
    if (bad > runEnd && good < runEnd) {
        // The gallop stopped short of the run's end: probe the rest.
        if (fits(runEnd)) return runEnd;
        bad = runEnd;
    }
    while (bad - good > 1) {
        const std::int32_t mid = good + (bad - good) / 2;
        if (fits(mid))
            good = mid;
        else
            bad = mid;
    }
    return good;
}

void TimelineChain::Append(std::int32_t StateIndex, double StateTime, std::uint8_t StateCode) {
    if (!Time.empty() && !(StateTime >= Time.back())) RunEnds.push_back(Size() - 1);
    State.push_back(StateIndex);
    Time.push_back(StateTime);
    Code.push_back(StateCode);
}

void TimelineChain::Finish() {
    if (Size() > 0) RunEnds.push_back(Size() - 1);
}

std::vector<double> TimelineIndex::Signature(const cTimingData& TimingData,
                                             const cPerfIDData& PerfIDData) {
    std::vector<double> s;
    s.reserve(512);
    const std::int32_t n = TimingData.NumberOfStates();
    s.push_back(n);
    s.push_back(TimingData.TotalTime());
    if (n > 0) {
        s.push_back(TimingData.StartTime());
        s.push_back(TimingData.Time(n / 2));
    }
    s.push_back(TimingData.ValidStateCount());
    s.push_back(TimingData.FirstStateByValid());
    s.push_back(TimingData.LastStateByValid());
    s.push_back(TimingData.ExecThreadStateCount());
    s.push_back(TimingData.FirstStateByExecThread());
    s.push_back(TimingData.LastStateByExecThread());
    for (std::int32_t p = 0; p <= cPerfIDData::MaxPerfIDs; ++p) {
        s.push_back(TimingData.PerfIDStateCount(p));
        s.push_back(TimingData.FirstStateByPerfID(p));
        s.push_back(TimingData.LastStateByPerfID(p));
    }
    s.push_back(PerfIDData.NumberOfPerfIDs());
    for (std::int32_t p = 0; p < PerfIDData.NumberOfPerfIDs(); ++p) {
        s.push_back(PerfIDData.EntryID(p));
        s.push_back(PerfIDData.ExitID(p));
        s.push_back(PerfIDData.CalcCpu(p));
        s.push_back(PerfIDData.IsHidden(p));
    }
    return s;
}

void TimelineIndex::Update(const cTimingData& TimingData, const cPerfIDData& PerfIDData) {
    std::vector<double> signature = Signature(TimingData, PerfIDData);
    if (signature == m_Signature) return;
    Build(TimingData);
    m_Signature = std::move(signature);
}

void TimelineIndex::Build(const cTimingData& TimingData) {
    for (TimelineChain& chain : m_PerfIDs) chain = TimelineChain{};
    m_ExecThread = TimelineChain{};
    m_ExecPerfIDs.reset();
    const std::int32_t n = TimingData.NumberOfStates();

    // Every valid state, in index order, joins the chain of its PerfID.
    for (std::int32_t p = 0; p <= cPerfIDData::MaxPerfIDs; ++p)
        m_PerfIDs[p].State.reserve(static_cast<std::size_t>(TimingData.PerfIDStateCount(p)));
    if (TimingData.ValidStateCount() > 0) {
        for (std::int32_t s = 0; s < n; ++s) {
            if (!TimingData.IsValid(s)) continue;
            const std::int32_t p = TimingData.PerfID(s);
            if (p < 0 || p > cPerfIDData::MaxPerfIDs) continue;
            m_PerfIDs[p].Append(s, TimingData.Time(s),
                                static_cast<std::uint8_t>(TimingData.Edge(s) == EdgeType::Rising));
        }
    }
    for (TimelineChain& chain : m_PerfIDs) chain.Finish();

    if (TimingData.ExecThreadStateCount() > 0) {
        std::int32_t s = TimingData.FirstStateByExecThread();
        m_ExecThread.State.reserve(static_cast<std::size_t>(TimingData.ExecThreadStateCount()));
        for (std::int32_t guard = 0; s >= 0 && s < n && guard < n; ++guard) {
            std::int32_t running = TimingData.CurrRunningPerfID(s);
            if (running < 0 || running > 0x7F) running = 0x7F;
            m_ExecPerfIDs.set(static_cast<std::size_t>(running));
            const std::uint8_t code = static_cast<std::uint8_t>(running) |
                                      (TimingData.IdleTime(s) ? TimelineChain::IdleBit : 0);
            m_ExecThread.Append(s, TimingData.Time(s), code);
            s = TimingData.NextStateByExecThread(s);
        }
        const std::int32_t first = TimingData.FirstStateByExecThread();
        if (first >= 0 && first < n) {
            const std::int32_t own = TimingData.PerfID(first);
            m_ExecPerfIDs.set(static_cast<std::size_t>(std::clamp(own, 0, 0x7F)));
        }
    }
    m_ExecThread.Finish();
}
