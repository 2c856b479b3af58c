/*
 * Checks the bundled sample data end to end. Each of the eight written sample files is imported
 * with its matching cTextIF import method and must give the expected count of states, with no
 * message box and no error-log entry. The 2000-state kinds must all carry the same times. It also
 * checks that the sample colour table shows on black and differs from the two marker colours.
 * Last, writing the settings file must point the setup key at the written setup, but only when the
 * key has no value yet.
 */
#include "ImportFixture.h"

#include <algorithm>

#include "model/cInifile.h"
#include "support/SampleFiles.h"
#include "support/TraceGenerator.h"

namespace {

class SampleFilesTest : public ImportFixture {};

}  // namespace

// The sample table is filled first, so that every import below runs against the sample setup
// rather than an empty table.
TEST_F(SampleFilesTest, EverySampleImportsCleanlyWithTheSampleSetup) {
    SampleFiles::FillSampleTable(m_Table);
    const auto paths = SampleFiles::WriteAll(m_Folder / "data");
    ASSERT_EQ(paths.size(), 8u);

    const struct {
        const char* Name;
        void (cTextIF::*Import)(const std::string&);
        std::int32_t States;
    } samples[] = {
        {"Sample Listing.txt", &cTextIF::ImportSingleLinePerStateSpace, 2000},
        {"Sample Listing.csv", &cTextIF::ImportSingleLinePerStateComma, 2000},
        {"Sample Four Lines Per State.txt", &cTextIF::ImportMultiLinePerStateSpace, 200},
        {"Sample ZUL 4.2.1.dat", &cTextIF::ImportZUL, 2000},
        {"Sample PLD Binary.dat", &cTextIF::ImportBinary, 2000},
        {"Sample ZUL 3.3 PLD.dat", &cTextIF::ImportZULPLD33, 2000},
        {"Sample ZUL 4.1 PLD.dat", &cTextIF::ImportZULPLD41, 2000},
        {"Sample KRV.krv", &cTextIF::ImportKRVWBT, 2000},
    };
    std::vector<double> listingTimes;
    for (const auto& sample : samples) {
        SCOPED_TRACE(sample.Name);
        // Boxes are cleared for each sample, so the emptiness check below covers only this import.
        m_Desktop.Boxes.clear();
        (m_Importer.*sample.Import)((m_Folder / "data" / sample.Name).string());
        EXPECT_EQ(m_Trace.NumberOfStates(), sample.States);
        EXPECT_TRUE(m_Desktop.Boxes.empty());
        EXPECT_EQ(m_Trace.ErrorLog().NumberOfEntries(), 0);
        // The four-lines-per-state file holds 200 states, so it is left out of the time
        // comparison, which indexes both vectors by the same position.
        if (sample.States != 2000) continue;
        // Every kind carries the same trace.
        if (listingTimes.empty()) listingTimes = Times();
        // The first 2000-state kind sets the reference times, and each later kind must match it
        // within 0.1 at every index.
        const auto times = Times();
        for (std::size_t i = 0; i < times.size(); ++i) ASSERT_NEAR(times[i], listingTimes[i], 0.1) << i;
    }
}

TEST_F(SampleFilesTest, SampleColoursShowOnBlackAndDifferFromTheMarkers) {
    SampleFiles::FillSampleTable(m_Table);
    for (std::int32_t i = 0; i < m_Table.NumberOfPerfIDs(); ++i) {
        SCOPED_TRACE(m_Table.Name(i));
        const std::int32_t color = m_Table.Color(i);
        // The brightest of the three 8-bit channels must reach 0xC0. For example, 0x2080C0 has
        // 0xC0 in its low byte and passes, while 0x404040 fails.
        const int brightest = std::max({color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF});
        EXPECT_GE(brightest, 0xC0);
        EXPECT_NE(color, 0x0000FF);  // marker 1
        EXPECT_NE(color, 0xFF0000);  // marker 2
    }
}

// The build's first settings file names the sample setup; one the user has
// is kept as it is.
TEST_F(SampleFilesTest, SettingsFileNamesTheSampleSetupUnlessThereIsOne) {
    const auto written = SampleFiles::WriteSetupAndDataFile(m_Folder / "setup", m_Folder / "data");
    const std::filesystem::path settings = m_Folder / "ZVR.ini";
    ASSERT_TRUE(SampleFiles::WriteSettings(settings, written.front()));
    cInifile ini;
    ini.SetPath(settings.string());
    ini.SetSection("Quevra");
    ini.SetKey("PerfID Setup");
    EXPECT_EQ(ini.Value(), std::filesystem::absolute(written.front()).string());
    EXPECT_TRUE(m_Table.LoadSetup(ini.Value(), true));
    EXPECT_EQ(m_Table.NumberOfPerfIDs(), 12);

    // The key now holds a path of the user's own, and a second WriteSettings must leave it as it
    // is.
    ini.SetValue("/elsewhere/Mine.PerfIDSetup");
    ASSERT_TRUE(SampleFiles::WriteSettings(settings, written.front()));
    EXPECT_EQ(ini.Value(), "/elsewhere/Mine.PerfIDSetup");
}
