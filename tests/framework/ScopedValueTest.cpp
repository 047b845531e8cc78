// A scoped value: the variable gets its earlier value back on every exit of
// the scope, also when an exception leaves it, and nested guards unwind in
// order.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "framework/ScopedValue.h"

namespace {

TEST(ScopedValue, RestoresOnEveryExitIncludingAThrow)
{
    int flag = 1;
    {
        ScopedValue<int> raised(flag, 7);
        EXPECT_EQ(7, flag);
        EXPECT_EQ(1, raised.Saved());
    }
    EXPECT_EQ(1, flag);

    std::string name = "before";
    EXPECT_THROW(
        {
            ScopedValue<std::string> during(name, "during");
            throw std::runtime_error("step failed");
        },
        std::runtime_error);
    EXPECT_EQ("before", name);
}

TEST(ScopedValue, NestedGuardsUnwindToTheOutermostValue)
{
    bool shown = false;
    {
        ScopedValue<bool> outer(shown, true);
        {
            ScopedValue<bool> inner(shown, false);
            EXPECT_FALSE(shown);
        }
        EXPECT_TRUE(shown);
        // A guard that only remembers: the scope changes the value itself.
        ScopedValue<bool> remembered(shown);
        shown = false;
    }
    EXPECT_FALSE(shown);
}

}  // namespace
