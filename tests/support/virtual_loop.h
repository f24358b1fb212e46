#pragma once
// Program time for tests: a virtual clock and a loop on it, with a budget of virtual time so
// that a wait that never ends fails instead of running forever. VirtualLoop is the plain piece
// for rigs that are objects; VirtualLoopTest is the base fixture.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/clock.h"
#include "ui/loop.h"

struct VirtualLoop {
    static constexpr std::int64_t kBudgetMs = 10 * 60 * 1000;

    VirtualLoop() { loop.SetVirtualBudget(kBudgetMs); }

    std::int64_t Now() const { return clock.NowMs(); }

    platform::VirtualClock clock;
    ui::Loop loop{clock};
};

class VirtualLoopTest : public ::testing::Test, protected VirtualLoop {};
