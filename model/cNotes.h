#pragma once

#include <string>

class Desktop;

// The free-text notes of the loaded work (several lines allowed), stored in
// the data file as its "[Notes]" block.
class cNotes {
public:
    explicit cNotes(Desktop& desktop) : m_Desktop(&desktop) {}

    const std::string& data() const { return m_Data; }
    // Stores the text when it differs from the stored one (case counts) and
    // then marks the notes changed.
    void SetData(const std::string& Value);
    // Changed since the last Clear, SaveData or LoadData.
    bool IsDirty() const { return m_IsDirty; }

    void Clear();

    // Appends the notes block to the file (creating it when missing); the
    // file is replaced only when the whole of it was written.
    // LoadData replaces the notes by those of the file's notes block (empty
    // when it has none). Both report a failure in an "Open File" box and
    // return false, leaving the notes and the file as they were.
    bool SaveData(const std::string& Filename);
    bool LoadData(const std::string& Filename);

    Desktop& GetDesktop() const { return *m_Desktop; }

private:
    friend class cDataFile;  // sets the text and the flag of a whole data file

    Desktop* m_Desktop;
    std::string m_Data;
    bool m_IsDirty = false;
};
