/*
 * Holds the notes text with a changed flag that SetData raises and Clear lowers; saving and
 * loading are handed to cDataFile.
 */
#include "model/cNotes.h"

#include "model/cDataFile.h"

void cNotes::SetData(const std::string& Value) {
    if (Value == m_Data) return;
    m_Data = Value;
    m_IsDirty = true;
}

void cNotes::Clear() {
    m_Data.clear();
    m_IsDirty = false;
}

bool cNotes::SaveData(const std::string& Filename) { return cDataFile::AppendNotes(Filename, *this); }

bool cNotes::LoadData(const std::string& Filename) { return cDataFile::LoadNotes(Filename, *this); }
