/*
 * Checks that ConversionError, OverflowError and SubscriptError can each be caught as ZvrError.
 */
#include "model/Errors.h"

#include <gtest/gtest.h>

TEST(Errors, EveryKindIsCaughtAsZvrError) {
    EXPECT_THROW(throw ConversionError("x"), ZvrError);
    EXPECT_THROW(throw OverflowError("x"), ZvrError);
    EXPECT_THROW(throw SubscriptError("x"), ZvrError);
}
