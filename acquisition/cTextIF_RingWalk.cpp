// The walk of a binary log's ring: its entries decoded in blocks on worker
// threads, each into its place in the trace, then taken in walk order for the
// running times and the log.
#include "acquisition/cTextIF.h"

#include "model/Errors.h"
#include "model/Module1.h"
#include "model/NumberFormat.h"
#include "model/cErrorLog.h"
#include "model/cTimingData.h"
#include "platform/LargeArray.h"
#include "platform/ParallelChunks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <limits>
#include <mutex>

namespace {

constexpr std::int64_t BlockEntries = 65536;

// What the log line of an entry shows:
// "<marker>, U32:<u>, L32:<l>, REL:<rel>, ABS:<abs>" and for an entry that
// was skipped " Invalid Time Skipped".
struct EntryLine {
    std::uint32_t Marker = 0;
    std::int64_t U = 0;
    std::int64_t L = 0;
    double Rel = 0;
    double Abs = 0;
    bool Skipped = false;

    // The longest line, in characters, with words of at most 11 characters
    // (-2147483648).
    static constexpr std::size_t Digits = 11;
    static constexpr std::size_t MaxSize = 8 + 2 * (6 + Digits) + 2 * (6 + NumberFormat::GeneralSize) + 21;

    // Writes the line to Out, which holds MaxSize characters; returns its end.
    char* WriteTo(char* Out) const {
        const auto put = [&](std::string_view text) { Out = std::copy(text.begin(), text.end(), Out); };
        put(Hex8(static_cast<std::int32_t>(Marker)));
        put(", U32:");
        Out = std::to_chars(Out, Out + Digits, U).ptr;
        put(", L32:");
        Out = std::to_chars(Out, Out + Digits, L).ptr;
        put(", REL:");
        Out = NumberFormat::GeneralTo(Out, Rel);
        put(", ABS:");
        Out = NumberFormat::GeneralTo(Out, Abs);
        if (Skipped) put(" Invalid Time Skipped");
        return Out;
    }
};

// The first entry, in walk order, that could not be decoded, and why.
class FirstFailure {
public:
    explicit FirstFailure(std::int64_t None) : m_At(None) {}
    void Note(std::int64_t At, std::exception_ptr Failure) {
        const std::lock_guard<std::mutex> lock(m_Mutex);
        if (At >= m_At) return;
        m_At = At;
        m_Failure = std::move(Failure);
    }
    std::int64_t At() const { return m_At; }
    void Throw() const {
        if (m_Failure) std::rethrow_exception(m_Failure);
    }

private:
    std::mutex m_Mutex;
    std::int64_t m_At;
    std::exception_ptr m_Failure;
};

}  // namespace

void cTextIF::WalkRing(std::int64_t Count, std::int32_t DataStart, const RingReader& Read,
                       const RingTiming& Timing, cErrorLog& ImportLog) {
    // A start below 0 lies outside any ring; an empty ring from 0 is an empty trace.
    if (DataStart < 0 || (Count > 0 && DataStart >= Count))
        throw ImportFailure("Data Start Index Is Outside The Ring");
    if (Count == 0) return;

    // The value of a timer word as the log reads it.
    const auto word = [&](std::uint32_t w) -> std::int64_t {
        return Timing.SignedWords ? static_cast<std::int64_t>(static_cast<std::int32_t>(w))
                                  : static_cast<std::int64_t>(w);
    };
    PerfLogEntry oldest;
    Read(DataStart, 1, &oldest);
    const std::int64_t base = word(oldest.U32);

    // Walk position w is ring index (DataStart + w) mod Count. Each entry's
    // marker and time go to the place of its position; the entries whose log
    // lines the log will keep are noted.
    const bool logged = Timing.Entries != RingEntries::NotLogged;
    const std::int64_t room = cErrorLog::MaxErrorLogEntries - ImportLog.NumberOfEntries();
    // (The walk's scratch space is in large arrays, as the trace's columns
    // are: straight from the system and given back whole after the walk,
    // whatever its size, and what is overwritten is not zeroed first.)
    LargeArray<EntryLine> lines;
    lines.resize(static_cast<std::size_t>(logged ? std::min(room, Count) : 0));
    const std::size_t before = static_cast<std::size_t>(m_TimingData.NumberOfStates());
    const cTimingData::Places places = m_TimingData.Extend(static_cast<std::size_t>(Count));
    // Until the walk takes the entries in, whatever ends it leaves the trace
    // as it was: the places made for them hold nothing yet.
    struct UntilTaken {
        cTimingData& Trace;
        std::size_t Before;
        bool Taken = false;
        ~UntilTaken() {
            if (!Taken) Trace.Keep(Before);
        }
    } untilTaken{m_TimingData, before};
    FirstFailure unread(Count);   // a read failed: as if the ring could not be read whole
    FirstFailure failure(Count);  // an entry could not be decoded: the walk ends there
    const std::int64_t blocks = (Count + BlockEntries - 1) / BlockEntries;
    ParallelChunks workers;
    // A block's entries as read, one buffer for each worker.
    const auto bufferSize = static_cast<std::size_t>(std::min(Count, BlockEntries));
    LargeArray<PerfLogEntry> buffers;
    buffers.ResizeForOverwrite(ParallelChunks::CountFor(static_cast<std::size_t>(blocks), 1) * bufferSize);
    workers.ForEachItem(static_cast<std::size_t>(blocks), [&](std::size_t block, std::size_t runner) {
        PerfLogEntry* const entries = buffers.data() + runner * bufferSize;
        const std::int64_t from = static_cast<std::int64_t>(block) * BlockEntries;
        const std::int64_t to = std::min(Count, from + BlockEntries);
        try {
            // The block's entries up to the end of the ring, then from its start.
            const std::int64_t first = (DataStart + from) % Count;
            const std::int64_t beforeEnd = std::min(to - from, Count - first);
            Read(first, static_cast<std::size_t>(beforeEnd), entries);
            if (beforeEnd < to - from)
                Read(0, static_cast<std::size_t>(to - from - beforeEnd), entries + beforeEnd);
        } catch (...) {
            unread.Note(from, std::current_exception());
            return;
        }
        std::int64_t w = from;
        try {
            for (; w < to; ++w) {
                const PerfLogEntry& entry = entries[static_cast<std::size_t>(w - from)];
                const std::int64_t u = word(entry.U32);
                const std::int64_t l = word(entry.L32);
                const std::int64_t wraps = u - base;
                if (Timing.SignedWords && (wraps < std::numeric_limits<std::int32_t>::min() ||
                                           wraps > std::numeric_limits<std::int32_t>::max()))
                    throw OverflowError("Overflow");
                const double t = Timing.ToMicroseconds(static_cast<double>(l) +
                                                       static_cast<double>(wraps) * Timing.Rollover);
                if (!std::isfinite(t)) throw ImportFailure("Entry Time Is Not A Finite Number");
                places.Data[w] = static_cast<std::int32_t>(entry.Marker);
                places.Time[w] = t;
                if (w < static_cast<std::int64_t>(lines.size())) {
                    EntryLine& line = lines[static_cast<std::size_t>(w)];
                    line.Marker = entry.Marker;
                    line.U = u;
                    line.L = l;
                }
            }
        } catch (...) {
            failure.Note(w, std::current_exception());
        }
    });

    unread.Throw();
    untilTaken.Taken = true;

    // In walk order: each entry added as a difference to the one added before
    // it (the first at 0), or, in a ZUL 4.2.1+ log, skipped when it is earlier.
    const std::int64_t end = failure.At();
    const bool skipBackwards = Timing.Entries == RingEntries::LoggedSkippingBackwards;
    double previous = 0;  // time of the last entry added
    double running = m_TimingData.TotalTime();
    std::size_t kept = 0;
    std::int64_t infos = 0, errors = 0;
    for (std::int64_t w = 0; w < end; ++w) {
        const double t = places.Time[w];
        const bool skipped = skipBackwards && previous > t;
        if (w < static_cast<std::int64_t>(lines.size())) {
            EntryLine& line = lines[static_cast<std::size_t>(w)];
            line.Rel = t - previous;
            line.Abs = t;
            line.Skipped = skipped;
        }
        if (skipped) {
            ++errors;
            continue;
        }
        infos += logged;
        running += kept == 0 ? 0.0 : t - previous;
        places.Data[kept] = places.Data[w];
        places.Time[kept] = running;
        ++kept;
        previous = t;
    }
    m_TimingData.Keep(kept);

    // The lines the log keeps, written on the workers, each into a place of
    // its own, and taken into the log here (whose memory then comes from
    // this thread's heap, as the rest of the import's); the others are
    // counted.
    lines.resize(static_cast<std::size_t>(std::min(static_cast<std::int64_t>(lines.size()), end)));
    LargeArray<char> texts;
    texts.ResizeForOverwrite(lines.size() * EntryLine::MaxSize);
    LargeArray<std::size_t> sizes;
    sizes.ResizeForOverwrite(lines.size());
    workers.ForEach(lines.size(), 1024, [&](std::size_t, std::size_t begin, std::size_t stop) {
        for (std::size_t k = begin; k < stop; ++k) {
            char* const place = texts.data() + k * EntryLine::MaxSize;
            sizes[k] = static_cast<std::size_t>(lines[k].WriteTo(place) - place);
        }
    });
    for (std::size_t k = 0; k < lines.size(); ++k) {
        ImportLog.Add(0, lines[k].Skipped ? ErrorType::Error : ErrorType::Information,
                      std::string(texts.data() + k * EntryLine::MaxSize, sizes[k]));
        --(lines[k].Skipped ? errors : infos);
    }
    ImportLog.CountMore(ErrorType::Information, infos);
    ImportLog.CountMore(ErrorType::Error, errors);
    failure.Throw();
}
