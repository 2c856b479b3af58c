#include "model/cDataFile.h"
#include "model/cTimingData.h"

// The data block is read and written by the data file as a whole, in file
// order; these append it to a file or take it from one.

bool cTimingData::SaveData(const std::string& Filename) { return cDataFile::AppendData(Filename, *this); }

bool cTimingData::LoadData(const std::string& Filename) { return cDataFile::LoadData(Filename, *this); }
