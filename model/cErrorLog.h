#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Desktop;

// The types of log entries; other values may be stored but have no name.
struct ErrorType {
    static constexpr std::int32_t Error = 0;
    static constexpr std::int32_t Warning = 1;
    static constexpr std::int32_t Information = 2;
};

// Messages found in trace data: each with a type, a text and a key (the state
// index or the 0-based line index it concerns). Every Add is counted by type;
// only the first 64000 entries are stored. Copyable.
class cErrorLog {
public:
    static constexpr std::int32_t MaxErrorLogEntries = 64000;

    explicit cErrorLog(Desktop& desktop);

    // Empties the log and its counts.
    void Clear();
    // Counts the call by type (types other than 0, 1, 2 count nowhere) and
    // stores the entry while fewer than 64000 are stored.
    void Add(std::int32_t Key, std::int32_t TypeOfError, std::string Message);
    // True once 64000 entries are stored: a further Add only counts, so a
    // caller may skip building its message text.
    bool IsFull() const { return m_NumberOfEntries >= MaxErrorLogEntries; }
    // Counts Times entries of a type, as that many calls of Add would once
    // the log is full.
    void CountMore(std::int32_t TypeOfError, std::int64_t Times);

    // Writes the log as "ImportError.log" text (Windows-1252, CR LF),
    // replacing the file. A file that cannot be written is reported in an
    // "Open File" box and false is returned; the old file then stays.
    bool Export(const std::string& Filename);
    // The same without the box: the box's text when the file could not be
    // written (memory that cannot be had too), else empty. Touches nothing
    // but the file: may run on another thread while nothing changes the log.
    // Throws std::bad_alloc only when not even that text can be made.
    std::string Write(const std::string& Filename) const;

    // "ERROR  ", "WARNING", "INFO   " or "?      ".
    static std::string ErrorTypeDesc(std::int32_t Value);

    std::int32_t NumberOfEntries() const { return m_NumberOfEntries; }
    std::int32_t ErrorCount() const { return m_ErrorCount; }
    std::int32_t WarningCount() const { return m_WarningCount; }
    std::int32_t InfoCount() const { return m_InfoCount; }

    // A stored entry: Index 0 to NumberOfEntries - 1, else SubscriptError.
    const std::string& Message(std::int32_t Index) const;
    std::int32_t TypeOfError(std::int32_t Index) const;
    std::int32_t Key(std::int32_t Index) const;

private:
    struct Entry {
        std::int32_t Key = 0;
        std::int32_t TypeOfError = 0;
        std::string Message;
    };
    const Entry& At(std::int32_t Index) const;

    Desktop* m_Desktop;
    std::vector<Entry> m_Entries;  // grows up to MaxErrorLogEntries; reused after Clear
    std::int32_t m_NumberOfEntries = 0;
    std::int32_t m_ErrorCount = 0;
    std::int32_t m_WarningCount = 0;
    std::int32_t m_InfoCount = 0;
};
