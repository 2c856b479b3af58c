#pragma once

#include "platform/Agt16700Server.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class AnalyzerWindows;
class Desktop;
class cNotes;
class cTimingData;

enum CollectionModeType : std::int16_t {
    SingleStatePerID = 0,
    MultipleStatesPerID = 1,
};

// The program's interface to the logic analyzer: its settings, their setup
// file, and the instrument object of the analyzer's automation server.
//
// Every setter stores a value only when it differs from the stored one and
// then marks the settings dirty; no setter checks a range. The settings are
// empty (texts empty, numbers 0) until Reset or CopyFrom.
class cAgt16700IF {
public:
    // Creates the instrument through Agt16700ServerFactory; DriverInstalled
    // tells whether there is one.
    cAgt16700IF();
    // Uses the given instrument; none means no server.
    explicit cAgt16700IF(std::shared_ptr<AgtInstrument> Instrument);
    ~cAgt16700IF();
    // Copies are made with CopyFrom: each object keeps its own instrument.
    cAgt16700IF(const cAgt16700IF&) = delete;
    cAgt16700IF& operator=(const cAgt16700IF&) = delete;

    // Takes every setting, SetupFilename, IsDirty and DriverInstalled of
    // ClassCopy as they are; the instrument and the stop flag stay.
    void CopyFrom(const cAgt16700IF& ClassCopy);
    // Every setting to its default, not dirty.
    void Reset();

    const std::string& SetupFilename() const { return m_SetupFilename; }
    bool IsDirty() const { return m_IsDirty; }

    std::int16_t CollectionMode() const { return m_CollectionMode; }
    void SetCollectionMode(std::int16_t Value);
    const std::string& Name() const { return m_Name; }
    void SetName(const std::string& Value);
    const std::string& Module() const { return m_Module; }
    void SetModule(const std::string& Value);
    const std::string& DataLabel() const { return m_DataLabel; }
    void SetDataLabel(const std::string& Value);
    const std::string& TimeLabel() const { return m_TimeLabel; }
    void SetTimeLabel(const std::string& Value);
    const std::string& Configuration() const { return m_Configuration; }
    void SetConfiguration(const std::string& Value);
    const std::string& SyncLabel() const { return m_SyncLabel; }
    void SetSyncLabel(const std::string& Value);
    std::int16_t StatesPerID() const { return m_StatesPerID; }
    void SetStatesPerID(std::int16_t Value);
    std::int16_t BitsPerState() const { return m_BitsPerState; }
    void SetBitsPerState(std::int16_t Value);

    bool DriverInstalled() const { return m_DriverInstalled; }

    // ---- The analyzer (cAgt16700IF_Collect.cpp, _Download.cpp, _Pick.cpp) ----
    // Each operation connects by Name, shows a failure of the server in one
    // box titled "Error Message", disconnects at its end and passes no error
    // on. Without a server they do nothing and pick nothing.

    // Runs an acquisition on Module, waits for it (polling; "Stop" ends it)
    // and downloads it into TimingData, with the status window shown and the
    // main window disabled throughout.
    void CollectData(cTimingData& TimingData, cNotes& Notes, Desktop& desktop,
                     AnalyzerWindows& windows);
    // Downloads the module's last acquisition without starting a new one (an
    // acquisition still running is stopped first).
    void DownloadData(cTimingData& TimingData, cNotes& Notes, Desktop& desktop,
                      AnalyzerWindows& windows);
    // Loads the file Configuration into the analyzer.
    void LoadConfiguration(Desktop& desktop);
    // The active analyzer module or the label of the module's last
    // acquisition that the user picks; the empty text when cancelled, when
    // there is nothing to pick or on failure. A failed connection shows its
    // box; a module list that fails shows none, a label list that fails
    // says that labels need acquisition data.
    std::string SelectModule(Desktop& desktop, AnalyzerWindows& windows);
    std::string SelectLabel(Desktop& desktop, AnalyzerWindows& windows);
    // Asks a running collection to stop ("Stop" of the status window).
    void StopAnalyzer() { m_StopRequested = true; }

    // In the multiple-states mode an ID of more than 32 bits is refused with
    // the "Validation Error" box.
    bool ValidateCollectionMode(Desktop& desktop) const;

    // Writes the settings as the whole file (section "Agt16700") through a
    // temporary file. On success the file becomes SetupFilename and the
    // settings are clean; on failure the old file, SetupFilename and IsDirty
    // stay, and *Failure holds the text of the "Open File" box that says so.
    bool SaveSetup(const std::string& Filename, std::string* Failure = nullptr);
    // Reads the settings from an existing file, which becomes SetupFilename;
    // false, and nothing changed, when there is no such file, and after the
    // "Open File" box when the file cannot be read or is not a regular file.
    bool LoadSetup(const std::string& Filename, Desktop& desktop);

private:
    void SetText(std::string& field, const std::string& value);
    void SetNumber(std::int16_t& field, std::int16_t value);

    // Each shows its failure in the "Error Message" box and throws it on.
    void ConnectAnalyzer(bool BindModule, Desktop& desktop);
    void RunAndWait(Desktop& desktop, AnalyzerWindows& windows);
    void DownloadStateData(cTimingData& TimingData, cNotes& Notes, Desktop& desktop,
                           AnalyzerWindows& windows);
    // Never fails.
    void DisconnectAnalyzer();
    // CollectData (Run true) and DownloadData: the status window from before
    // connecting until after disconnecting, the run, then `Download`.
    void Transfer(bool Run, const std::function<void()>& Download, Desktop& desktop,
                  AnalyzerWindows& windows);
    // Replaces the trace and the notes with what `Read` adds to the trace and
    // validates it. A failure shows its box, still validates what was added,
    // and is thrown on.
    void DownloadInto(cTimingData& TimingData, cNotes& Notes, Desktop& desktop,
                      const std::function<void()>& Read);

    // ---- Not called by the program (cAgt16700IF_DownloadVariants.cpp) ----
    // Each runs while the module is bound, reads the acquisition in chunks
    // with the status window's download texts, and shows a failure in the
    // "Error Message" box and throws it on.

    // DownloadSingleStateData in the single-state mode, else DownloadStateData.
    void DownloadByMode(cTimingData& TimingData, cNotes& Notes, Desktop& desktop,
                        AnalyzerWindows& windows);
    // Every row of TimeLabel and DataLabel is one state: the 4-byte value at
    // byte 8, at its time from the first row's. No import log.
    void DownloadSingleStateData(cTimingData& TimingData, cNotes& Notes, Desktop& desktop,
                                 AnalyzerWindows& windows);
    // Every row of TimeLabel, DataLabel and "ADDR" is one state: the 4-byte
    // address at byte 12, with bit 31 set when the 4-byte data value at byte
    // 8 is 0, at its time from the first row's. No import log.
    void DownloadAddressData(cTimingData& TimingData, cNotes& Notes, Desktop& desktop,
                             AnalyzerWindows& windows);
    // Writes "output.txt" in the current folder: for each sample of the
    // labels "ADDR[0-23]", "DATA[0-31]" and "R/W" its number within its chunk
    // in 8 digits, the address and the data in 8 hexadecimal digits and the
    // read/write value, two blanks apart. The trace is not touched.
    void DumpRawData(Desktop& desktop, AnalyzerWindows& windows);
    // Tests reach the procedures above through it.
    friend class cAgt16700IFProcedures;
    // The "Error Message" box with the description of the failure being handled.
    static void ShowServerError(Desktop& desktop);

    std::string m_Name;
    std::string m_Module;
    std::string m_DataLabel;
    std::string m_TimeLabel;
    std::string m_Configuration;
    std::string m_SyncLabel;
    std::int16_t m_StatesPerID = 0;
    std::int16_t m_BitsPerState = 0;
    std::string m_SetupFilename;
    bool m_IsDirty = false;
    std::int16_t m_CollectionMode = SingleStatePerID;
    bool m_DriverInstalled = false;

    // Used by the collection and the download.
    bool m_StopRequested = false;
    std::shared_ptr<AgtInstrument> m_Instrument;
    std::shared_ptr<AgtAnalyzerModule> m_AnalyzerModule;  // bound while connected
};
