/*
 * Checks that tl::function_ref calls plain functions and capturing lambdas, and that a copy still
 * calls the same lambda.
 */
#include "core/u_FunctionRef.h"

#include <gtest/gtest.h>
#include <string>

namespace {

int twice(int x)
{
    return 2 * x;
}

int applyAll(tl::function_ref<int(int)> f, int a, int b)
{
    return f(a) + f(b);
}

} // namespace

TEST(FunctionRef, CallsLambdasAndFunctions)
{
    int calls = 0;
    auto counting = [&calls](int x) {
        ++calls;
        return x + 1;
    };
    // counting adds one to each argument, (1+1)+(2+1) = 5, and runs once per argument.
    EXPECT_EQ(applyAll(counting, 1, 2), 5);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(applyAll(twice, 1, 2), 6);

    std::string seen;
    auto append = [&seen](std::string_view s) { seen += s; };
    tl::function_ref<void(std::string_view)> sink = append;
    auto copy = sink; // copies the two pointers; still refers to the same lambda
    sink("ab");
    copy("c");
    EXPECT_EQ(seen, "abc");
}
