// A Result holds the value a step made or the failure that kept it from making one, never both,
// and hands over each only as what it is.

#include "result/result.h"

#include <memory>
#include <string>
#include <variant>

#include <gtest/gtest.h>

namespace fennimar {
namespace {

Result<std::string> textOrFailure(bool succeed) {
    if (succeed) {
        return std::string("the text");
    }
    return Failure{"the reason"};
}

TEST(Result, AValueAndAFailureOfTheSameTypeStayApart) {
    const Result<std::string> made = textOrFailure(true);
    ASSERT_TRUE(made);
    EXPECT_EQ(*made, "the text");
    EXPECT_EQ(made->size(), 8U);
    EXPECT_THROW(static_cast<void>(made.error()), std::bad_variant_access);

    const Result<std::string> failed = textOrFailure(false);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "the reason");
    EXPECT_THROW(static_cast<void>(failed.value()), std::bad_variant_access);
}

TEST(Result, AValueThatCannotBeCopiedIsMovedOut) {
    Result<std::unique_ptr<int>> made = std::make_unique<int>(7);
    ASSERT_TRUE(made.hasValue());
    const std::unique_ptr<int> taken = std::move(made).value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 7);
}

TEST(Result, AStepThatMakesNothingSucceedsOrFails) {
    const Result<void> done;
    EXPECT_TRUE(done);
    EXPECT_THROW(static_cast<void>(done.error()), std::bad_optional_access);

    const Result<void> refused = Failure{"cannot save \"a.dxf\": the disk is full"};
    EXPECT_FALSE(refused.hasValue());
    EXPECT_EQ(refused.error(), "cannot save \"a.dxf\": the disk is full");
}

}  // namespace
}  // namespace fennimar
