/*
 * Checks cStack as a last-in first-out stack of at most 64 values: Pop on empty returns 0, a 65th
 * push is dropped, and Initialize empties it.
 */
#include "model/cStack.h"

#include <gtest/gtest.h>

namespace {

TEST(Stack, PushPopTopAndTheBound) {
    cStack stack;
    stack.Initialize();
    EXPECT_EQ(stack.Depth(), 0);
    stack.Push(1);
    stack.Push(2);
    EXPECT_EQ(stack.Top(), 2);
    EXPECT_EQ(stack.Depth(), 2);
    EXPECT_EQ(stack.Pop(), 2);
    EXPECT_EQ(stack.Pop(), 1);
    EXPECT_EQ(stack.Depth(), 0);
    EXPECT_EQ(stack.Pop(), 0);  // empty: stays empty
    EXPECT_EQ(stack.Depth(), 0);

    for (int i = 0; i < 65; ++i) stack.Push(i);
    EXPECT_EQ(stack.Depth(), 64);
    EXPECT_EQ(stack.Top(), 63);  // the 65th push was ignored
    stack.Initialize();
    EXPECT_EQ(stack.Depth(), 0);
}

}  // namespace
