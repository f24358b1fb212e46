#pragma once
// Base fixture for tests that run on program time: a virtual clock and a loop on it, with a
// budget of virtual time so that a wait that never ends fails instead of running forever.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/clock.h"
#include "ui/loop.h"

class VirtualLoopTest : public ::testing::Test {
protected:
    static constexpr std::int64_t kBudgetMs = 10 * 60 * 1000;

    VirtualLoopTest() { loop.SetVirtualBudget(kBudgetMs); }

    std::int64_t Now() const { return clock.NowMs(); }

    platform::VirtualClock clock;
    ui::Loop loop{clock};
};
