/*
 * Keeps a log of keyed messages of three kinds, counts each kind, and writes the log as a text
 * report. Add counts an entry before storing it, so the counts can exceed the stored entries.
 * Clear resets the counts but keeps the entry storage, which Add then overwrites slot by slot.
 * Export calls Write, which returns an empty string on success, or else a message that Export
 * shows on the desktop.
 */
#include "model/cErrorLog.h"

#include "model/Errors.h"
#include "model/FileMessages.h"
#include "model/NumberFormat.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/Desktop.h"

#include <cstdio>
#include <new>

namespace {

// Zero-pads to eight digits: index 5 gives "00000005". The buffer also fits a negative value with
// its sign.
std::string Position(std::int32_t index) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%08d", static_cast<int>(index));
    return buffer;
}

}  // namespace

cErrorLog::cErrorLog(Desktop& desktop) : m_Desktop(&desktop) {}

// The entries stay allocated and only the count drops to 0, so At no longer reaches them and Add
// overwrites them in place.
void cErrorLog::Clear() {
    m_NumberOfEntries = 0;
    m_ErrorCount = 0;
    m_WarningCount = 0;
    m_InfoCount = 0;
}

void cErrorLog::Add(std::int32_t Key, std::int32_t TypeOfError, std::string Message) {
    // Counted before the full check, so the totals include messages that are not stored.
    CountMore(TypeOfError, 1);
    if (IsFull()) return;
    Entry entry{Key, TypeOfError, std::move(Message)};
    // A slot left over from before a Clear is reused instead of pushing a new one.
    if (static_cast<std::size_t>(m_NumberOfEntries) < m_Entries.size())
        m_Entries[m_NumberOfEntries] = std::move(entry);
    else
        m_Entries.push_back(std::move(entry));
    ++m_NumberOfEntries;
}

void cErrorLog::CountMore(std::int32_t TypeOfError, std::int64_t Times) {
    // Times is narrowed to 32 bits; a type other than the three known ones is counted nowhere.
    const auto times = static_cast<std::int32_t>(Times);
    switch (TypeOfError) {
    case ErrorType::Error: m_ErrorCount += times; break;
    case ErrorType::Warning: m_WarningCount += times; break;
    case ErrorType::Information: m_InfoCount += times; break;
    default: break;
    }
}

bool cErrorLog::Export(const std::string& Filename) {
    const std::string failure = Write(Filename);
    if (failure.empty()) return true;
    FileMessages::Show(*m_Desktop, failure);
    return false;
}

// Returns an empty string on success, otherwise the failure text for Export to show.
std::string cErrorLog::Write(const std::string& Filename) const {
    try {
        AtomicFile file(Filename);
        if (file.IsOpen()) {
            const std::string hyphens(48, '-');
            file.WriteLine("");
            file.WriteLine(hyphens);
            file.WriteLine("Number Of Informational Messages: " + NumberFormat::Field(std::int64_t{m_InfoCount}));
            file.WriteLine("Number Of Warnings:               " + NumberFormat::Field(std::int64_t{m_WarningCount}));
            file.WriteLine("Number Of Errors:                 " + NumberFormat::Field(std::int64_t{m_ErrorCount}));
            file.WriteLine(hyphens);
            file.WriteLine("");
            std::string line;  // one for every line: no memory is taken for each
            for (std::int32_t i = 0; i < m_NumberOfEntries; ++i) {
                const Entry& entry = m_Entries[i];
                line.assign(Position(i)).append("  ").append(ErrorTypeDesc(entry.TypeOfError)).append("  ");
                Cp1252::AppendFromUtf8(line, entry.Message);
                file.WriteLine(line);
            }
            if (file.Commit()) return {};
        }
        // Reached when the file did not open or Commit failed.
        return FileMessages::SaveError(Filename, file);
    } catch (const std::bad_alloc&) {
        // The file, unless committed, is as it was.
    }
    return FileMessages::WriteError(Filename, "Out Of Memory");
}

// Every label is seven characters wide, so the messages line up in the report.
std::string cErrorLog::ErrorTypeDesc(std::int32_t Value) {
    switch (Value) {
    case ErrorType::Error: return "ERROR  ";
    case ErrorType::Warning: return "WARNING";
    case ErrorType::Information: return "INFO   ";
    default: return "?      ";
    }
}

const cErrorLog::Entry& cErrorLog::At(std::int32_t Index) const {
    // Bounded by m_NumberOfEntries rather than the vector size, so stale slots after a Clear stay
    // out of reach.
    if (Index < 0 || Index >= m_NumberOfEntries)
        throw SubscriptError("Subscript out of range: log entry " + std::to_string(Index));
    return m_Entries[Index];
}

const std::string& cErrorLog::Message(std::int32_t Index) const { return At(Index).Message; }

std::int32_t cErrorLog::TypeOfError(std::int32_t Index) const { return At(Index).TypeOfError; }

std::int32_t cErrorLog::Key(std::int32_t Index) const { return At(Index).Key; }
