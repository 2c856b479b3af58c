#include "acquisition/cAgt16700IF.h"

#include "support/RecordingDesktop.h"
#include "support/SimulatedAnalyzer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kTooWide =
    "ERROR: Invalid Multiple States Per ID Config, The ID Can't Be More Than 32 Bits Wide!" +
    std::string(7, ' ');

cAgt16700IF WithServer() { return cAgt16700IF(std::make_shared<SimulatedAnalyzer>()); }

}  // namespace

TEST(cAgt16700IF, StartsEmptyUntilReset) {
    cAgt16700IF analyzer(nullptr);
    EXPECT_EQ(analyzer.TimeLabel(), "");
    EXPECT_EQ(analyzer.Configuration(), "");
    EXPECT_EQ(analyzer.StatesPerID(), 0);
    EXPECT_EQ(analyzer.BitsPerState(), 0);

    analyzer.Reset();
    EXPECT_EQ(analyzer.Name(), "");
    EXPECT_EQ(analyzer.Module(), "");
    EXPECT_EQ(analyzer.DataLabel(), "");
    EXPECT_EQ(analyzer.TimeLabel(), "Time");
    EXPECT_EQ(analyzer.Configuration(), "/hplogic/");
    EXPECT_EQ(analyzer.SyncLabel(), "");
    EXPECT_EQ(analyzer.StatesPerID(), 1);
    EXPECT_EQ(analyzer.BitsPerState(), 32);
    EXPECT_EQ(analyzer.CollectionMode(), SingleStatePerID);
    EXPECT_EQ(analyzer.SetupFilename(), "");
    EXPECT_FALSE(analyzer.IsDirty());
}

TEST(cAgt16700IF, DriverInstalledFollowsTheServer) {
    EXPECT_FALSE(cAgt16700IF().DriverInstalled());  // no server on this platform
    EXPECT_FALSE(cAgt16700IF(nullptr).DriverInstalled());
    EXPECT_TRUE(WithServer().DriverInstalled());

    // Reset leaves it alone; a copy carries it over, so without a server
    // every copy says so.
    cAgt16700IF none(nullptr);
    none.Reset();
    cAgt16700IF copy = WithServer();
    copy.CopyFrom(none);
    EXPECT_FALSE(copy.DriverInstalled());
}

TEST(cAgt16700IF, SettersMarkDirtyOnlyOnChange) {
    struct Case {
        const char* what;
        void (*set)(cAgt16700IF&);
        bool dirty;
    };
    const Case cases[] = {
        {"same empty name", [](cAgt16700IF& a) { a.SetName(""); }, false},
        {"new name", [](cAgt16700IF& a) { a.SetName("lab-16700"); }, true},
        {"same time label", [](cAgt16700IF& a) { a.SetTimeLabel("Time"); }, false},
        {"time label in lower case", [](cAgt16700IF& a) { a.SetTimeLabel("time"); }, true},
        {"same configuration", [](cAgt16700IF& a) { a.SetConfiguration("/hplogic/"); }, false},
        {"new configuration", [](cAgt16700IF& a) { a.SetConfiguration("/hplogic/a.cfg"); }, true},
        {"module", [](cAgt16700IF& a) { a.SetModule("A"); }, true},
        {"data label", [](cAgt16700IF& a) { a.SetDataLabel("DATA"); }, true},
        {"sync label", [](cAgt16700IF& a) { a.SetSyncLabel("SYNC"); }, true},
        {"same states per ID", [](cAgt16700IF& a) { a.SetStatesPerID(1); }, false},
        {"states per ID out of range", [](cAgt16700IF& a) { a.SetStatesPerID(40); }, true},
        {"same bits per state", [](cAgt16700IF& a) { a.SetBitsPerState(32); }, false},
        {"bits per state", [](cAgt16700IF& a) { a.SetBitsPerState(8); }, true},
        {"same mode", [](cAgt16700IF& a) { a.SetCollectionMode(SingleStatePerID); }, false},
        {"mode", [](cAgt16700IF& a) { a.SetCollectionMode(MultipleStatesPerID); }, true},
    };
    for (const Case& c : cases) {
        cAgt16700IF analyzer(nullptr);
        analyzer.Reset();
        c.set(analyzer);
        EXPECT_EQ(analyzer.IsDirty(), c.dirty) << c.what;
    }

    cAgt16700IF analyzer(nullptr);
    analyzer.Reset();
    analyzer.SetStatesPerID(40);  // no range check
    EXPECT_EQ(analyzer.StatesPerID(), 40);
    analyzer.SetStatesPerID(1);  // changing back still leaves it dirty
    EXPECT_TRUE(analyzer.IsDirty());
    analyzer.Reset();
    EXPECT_FALSE(analyzer.IsDirty());
}

TEST(cAgt16700IF, CopyFromTakesEverySettingAndTheDirtyFlag) {
    cAgt16700IF main = WithServer();
    main.Reset();
    main.SetName("lab");
    main.SetModule("A");
    main.SetDataLabel("DATA");
    main.SetTimeLabel("T");
    main.SetConfiguration("/hplogic/x");
    main.SetSyncLabel("SYNC");
    main.SetStatesPerID(4);
    main.SetBitsPerState(8);
    main.SetCollectionMode(MultipleStatesPerID);

    cAgt16700IF work = WithServer();
    work.CopyFrom(main);
    EXPECT_EQ(work.Name(), "lab");
    EXPECT_EQ(work.Module(), "A");
    EXPECT_EQ(work.DataLabel(), "DATA");
    EXPECT_EQ(work.TimeLabel(), "T");
    EXPECT_EQ(work.Configuration(), "/hplogic/x");
    EXPECT_EQ(work.SyncLabel(), "SYNC");
    EXPECT_EQ(work.StatesPerID(), 4);
    EXPECT_EQ(work.BitsPerState(), 8);
    EXPECT_EQ(work.CollectionMode(), MultipleStatesPerID);
    EXPECT_TRUE(work.IsDirty());

    // Copying back after OK keeps the main setup dirty, so the exit question
    // is still asked.
    main.CopyFrom(work);
    EXPECT_TRUE(main.IsDirty());

    cAgt16700IF clean(nullptr);
    clean.Reset();
    main.CopyFrom(clean);
    EXPECT_FALSE(main.IsDirty());
    EXPECT_EQ(main.TimeLabel(), "Time");
}

TEST(cAgt16700IF, ValidateCollectionMode) {
    struct Case {
        std::int16_t mode, states, bits;
        bool valid;
    };
    const Case cases[] = {
        {MultipleStatesPerID, 4, 8, true},    {MultipleStatesPerID, 1, 32, true},
        {MultipleStatesPerID, 3, 11, false},  {MultipleStatesPerID, 32, 32, false},
        {MultipleStatesPerID, 8, 8, false},   {MultipleStatesPerID, 32767, 32767, false},
        {SingleStatePerID, 32, 32, true},     {SingleStatePerID, 3, 11, true},
        {5, 32, 32, true},
    };
    for (const Case& c : cases) {
        cAgt16700IF analyzer = WithServer();
        analyzer.Reset();
        analyzer.SetCollectionMode(c.mode);
        analyzer.SetStatesPerID(c.states);
        analyzer.SetBitsPerState(c.bits);
        RecordingDesktop desktop;
        EXPECT_EQ(analyzer.ValidateCollectionMode(desktop), c.valid)
            << c.mode << " " << c.states << "x" << c.bits;
        if (c.valid) {
            EXPECT_TRUE(desktop.Boxes.empty());
        } else {
            ASSERT_EQ(desktop.Boxes.size(), 1u);
            EXPECT_EQ(desktop.Boxes[0].Text, kTooWide);
            EXPECT_EQ(desktop.Boxes[0].Title, "Validation Error");
            EXPECT_EQ(desktop.Boxes[0].Icon, MsgIcon::Critical);
        }
    }
}

TEST(cAgt16700IF, ValidateAcceptsAnyLayoutWithoutServer) {
    // Without a server the analyzer page is disabled, so a stored layout that
    // is too wide must not block the properties dialog's OK.
    cAgt16700IF analyzer(nullptr);
    analyzer.Reset();
    analyzer.SetCollectionMode(MultipleStatesPerID);
    analyzer.SetStatesPerID(3);
    analyzer.SetBitsPerState(11);
    RecordingDesktop desktop;
    EXPECT_TRUE(analyzer.ValidateCollectionMode(desktop));
    EXPECT_TRUE(desktop.Boxes.empty());
}
