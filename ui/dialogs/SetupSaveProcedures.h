#pragma once

#include <functional>

class cAgt16700IF;
class cPerfIDData;
class Desktop;
class QWidget;

// Save-as procedures of the properties dialog, used by it and by the main
// window without showing the dialog. Each asks for a file in the program
// folder's "setup" subfolder and writes the whole file anew. They return
// True when the file was written; False when the user cancelled or the
// write failed, which is reported and leaves the old file and the
// unsaved-changes flag as they were.

// Proposes the table's file only when it is the default setup; the file
// saved becomes the default setup.
bool SavePerfIDSetup(cPerfIDData& PerfIDData, QWidget* Owner, Desktop& desktop);

// Proposes the setup file last saved or loaded.
bool SaveAgt16700IFSetup(cAgt16700IF& Agt16700IF, QWidget* Owner, Desktop& desktop);

// The questions before a setup's unsaved changes would be lost. When the
// default PerfID setup (OfferToSavePerfIDSetup) or the analyzer setup
// (OfferToSaveAgt16700IFSetup) has unsaved changes, asks whether to save it
// and runs Save on Yes, whatever that save then gives. False when the user
// cancelled.
bool OfferToSavePerfIDSetup(Desktop& desktop, const cPerfIDData& PerfIDData, const std::function<void()>& Save);
bool OfferToSaveAgt16700IFSetup(Desktop& desktop, const cAgt16700IF& Agt16700IF,
                                const std::function<void()>& Save);
