/*
 * Checks that RunGuarded turns any thrown value into one critical "Error Message" box and a false
 * result, releasing a busy pointer taken inside as the throw unwinds, and that a command which
 * returns normally yields true and shows no box.
 */
#include "ui/main/CommandGuard.h"

#include "model/Errors.h"
#include "support/RecordingDesktop.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(CommandGuardTest, ErrorsBecomeAMessageAndThePointerIsRestored) {
    struct Case {
        std::function<void()> Throw;
        std::string Text;
    };
    const Case cases[] = {
        {[] { throw SubscriptError("Subscript out of range"); }, "Subscript out of range"},
        {[] { throw std::runtime_error("disk gone"); }, "disk gone"},
        {[] { throw 42; }, "An unexpected error ended the command."},
    };
    for (const Case& c : cases) {
        RecordingDesktop desktop;
        const bool done = RunGuarded(desktop, [&] {
            // Taken inside the guarded call, so only unwinding can release it; a depth of 0
            // afterwards proves the release.
            BusyPointer busy(desktop);
            c.Throw();
        });
        EXPECT_FALSE(done);
        EXPECT_EQ(desktop.BusyDepth, 0);
        ASSERT_EQ(desktop.Boxes.size(), 1u);
        EXPECT_EQ(desktop.Boxes[0].Text, c.Text);
        EXPECT_EQ(desktop.Boxes[0].Title, "Error Message");
        EXPECT_EQ(desktop.Boxes[0].Icon, MsgIcon::Critical);
    }
}

TEST(CommandGuardTest, ACommandThatSucceedsShowsNothing) {
    RecordingDesktop desktop;
    int runs = 0;
    EXPECT_TRUE(RunGuarded(desktop, [&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(desktop.Boxes.empty());
}
