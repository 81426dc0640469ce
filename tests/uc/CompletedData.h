#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "uc/UcComplete.h"

// Tests that read what the start-up completion fills. It runs once per process; when it
// throws, every such test fails with its message.
class CompletedData : public testing::Test
{
protected:
    void SetUp() override
    {
        static const std::string error = [] {
            try {
                uc::completeData();
                return std::string();
            } catch (const std::exception& e) {
                return std::string(e.what());
            }
        }();
        ASSERT_EQ(error, "");
    }
};
