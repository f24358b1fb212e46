/*
 * Drives pairs of connected byte endpoints through an event loop and checks when bytes arrive, in
 * what order, and what is dropped. Bytes written at one end stay pending there until the loop
 * delivers them to the other end, which then gets its receive callback. Without a line model that
 * takes one turn of the loop; with one, each byte takes its time on the line and arrives at the
 * next whole millisecond of the virtual clock. Nothing moves while the loop stands still, so a
 * test has to run it between a write and the check of its arrival.
 */
#include "platform/byte_channel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/virtual_loop.h"

namespace {

using platform::Bytes;
using platform::LineModel;
using platform::MakeChannelPair;

// Switches the line model on and leaves the rate at its default. The times in the tests rest on
// 3.84 bytes per millisecond, about 0.26 ms a byte, so another default would shift them all.
LineModel Line38400() {
    LineModel line;
    line.enabled = true;
    return line;
}

// Counts up from 0, so lost or swapped bytes show in a comparison. The values wrap after 255,
// which keeps them distinct for the lengths used here.
Bytes Sequence(std::size_t n) {
    Bytes bytes(n);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
    return bytes;
}

// When each OnReceive came, with how much had arrived and how much the sender still held.
struct Arrival {
    std::int64_t atMs;
    std::size_t available;
    std::size_t senderPending;
    // Lets a whole arrival be compared in one check, time and both counts together.
    bool operator==(const Arrival&) const = default;
};

class ByteChannelTest : public VirtualLoopTest {};

// Two writes before the same turn arrive as one block with a single callback, in the order
// written. Until the loop runs, the sender counts all three bytes as pending and the receiver sees
// none.
TEST_F(ByteChannelTest, WithoutLineModelBytesArriveOnTheNextTurnBothWays) {
    auto [tool, machine] = MakeChannelPair(loop);
    int machineCalls = 0, toolCalls = 0;
    machine->SetOnReceive([&] { ++machineCalls; });
    tool->SetOnReceive([&] { ++toolCalls; });

    tool->Write({0xAA, 0x03});
    tool->Write({0x01});
    EXPECT_EQ(tool->Pending(), 3u);
    EXPECT_EQ(machine->Available(), 0u);

    loop.DoEvents();
    EXPECT_EQ(tool->Pending(), 0u);
    EXPECT_EQ(machine->Available(), 3u);
    EXPECT_EQ(machine->ReadAll(), (Bytes{0xAA, 0x03, 0x01}));
    EXPECT_EQ(machine->Available(), 0u);
    EXPECT_EQ(machineCalls, 1);

    machine->Write({0x55});
    loop.DoEvents();
    EXPECT_EQ(tool->ReadAll(), (Bytes{0x55}));
    EXPECT_EQ(toolCalls, 1);
    EXPECT_EQ(Now(), 0);  // no line time passed
}

TEST_F(ByteChannelTest, FourBytesTakeJustOverOneMillisecond) {
    auto [tool, machine] = MakeChannelPair(loop, Line38400());
    tool->Write({1, 2, 3, 4});
    EXPECT_EQ(tool->Pending(), 4u);

    // Bytes end at 0.26, 0.52, 0.78 and 1.04 ms; each is delivered at the next whole millisecond.
    loop.WaitFor(1);
    EXPECT_EQ(machine->Available(), 3u);
    EXPECT_EQ(tool->Pending(), 1u);
    loop.WaitFor(1);
    EXPECT_EQ(machine->ReadAll(), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(tool->Pending(), 0u);
}

TEST_F(ByteChannelTest, HundredBytesArriveAtLineSpeed) {
    // Named ends, not a structured binding: the lambdas capture them (clang 14 cannot).
    std::shared_ptr<platform::ByteEndpoint> tool, machine;
    std::tie(tool, machine) = MakeChannelPair(loop, Line38400());
    std::vector<Arrival> arrivals;
    // The raw pointer lets the callback query the sender without sharing its ownership; tool stays
    // alive for the whole test.
    machine->SetOnReceive([&, sender = tool.get()] {
        arrivals.push_back({Now(), machine->Available(), sender->Pending()});
    });

    tool->Write(Sequence(100));
    loop.WaitUntil([&] { return machine->Available() == 100; });

    // 3.84 bytes per millisecond, the last one complete at 26.04 ms.
    EXPECT_EQ(Now(), 27);
    // One callback per millisecond, each with the bytes completed since the last one. The count is
    // asserted first because the loop below computes an expectation for every entry.
    ASSERT_EQ(arrivals.size(), 27u);
    for (std::size_t i = 0; i < arrivals.size(); ++i) {
        const std::int64_t ms = static_cast<std::int64_t>(i) + 1;
        // Integer division drops the byte still on the line: 1 ms gives 3, 26 ms gives 99 from
        // 99.84, and 27 ms would give 103, capped at the 100 bytes sent.
        const std::size_t expected = std::min<std::size_t>(100, ms * 384 / 100);
        EXPECT_EQ(arrivals[i], (Arrival{ms, expected, 100 - expected})) << "at " << ms << " ms";
    }
    EXPECT_EQ(machine->ReadAll(), Sequence(100));
}

TEST_F(ByteChannelTest, BytesQueueBehindThoseStillOnTheLine) {
    std::shared_ptr<platform::ByteEndpoint> tool, machine;
    std::tie(tool, machine) = MakeChannelPair(loop, Line38400());
    std::vector<std::int64_t> lastByteAt;
    machine->SetOnReceive([&] { lastByteAt.push_back(Now()); });

    tool->Write({1, 2, 3, 4});
    tool->Write({5, 6, 7, 8});  // behind the first four: done at 2.08 ms
    loop.WaitUntil([&] { return machine->Available() == 8; });
    EXPECT_EQ(Now(), 3);

    // The wait ends at 10 ms. The ninth byte starts there and is complete at 10.26 ms, so it
    // arrives at 11; idle time neither delays it nor lets it arrive early.
    loop.WaitFor(7);  // the line has been idle since 2.08 ms
    tool->Write({9});
    loop.WaitUntil([&] { return machine->Available() == 9; });
    EXPECT_EQ(Now(), 11);
    EXPECT_EQ(machine->ReadAll(), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(ByteChannelTest, AnswerWrittenFromOnReceiveTravelsBack) {
    std::shared_ptr<platform::ByteEndpoint> tool, machine;
    std::tie(tool, machine) = MakeChannelPair(loop, Line38400());
    // The callback also runs at 1 ms with only three bytes, so it waits until all four are there
    // before it answers. ReadAll empties the buffer, and its size becomes the second answer byte.
    // Capturing the shared pointer by value instead would make the endpoint own itself through its
    // callback.
    machine->SetOnReceive([&, m = machine.get()] {
        if (m->Available() == 4) m->Write({0xA0, static_cast<std::uint8_t>(m->ReadAll().size())});
    });
    tool->Write({1, 2, 3, 4});
    loop.WaitUntil([&] { return tool->Available() == 2; });
    EXPECT_EQ(Now(), 3);  // request complete at 2 ms, answer 0.52 ms later
    EXPECT_EQ(tool->ReadAll(), (Bytes{0xA0, 4}));
}

TEST_F(ByteChannelTest, DiscardOutputDropsWhatHasNotArrived) {
    auto [tool, machine] = MakeChannelPair(loop, Line38400());
    tool->Write(Sequence(100));
    loop.WaitFor(10);
    const std::size_t arrivedBeforeDiscard = machine->Available();
    // 10 ms at 3.84 bytes per millisecond is 38.4, so 38 whole bytes have arrived.
    EXPECT_EQ(arrivedBeforeDiscard, 38u);

    tool->DiscardOutput();
    EXPECT_EQ(tool->Pending(), 0u);
    // The 62 dropped bytes would have needed about 16 ms, so 50 ms is long enough to show that
    // none of them still comes.
    loop.WaitFor(50);
    EXPECT_EQ(machine->Available(), arrivedBeforeDiscard);

    // The line is free again: a new byte starts at once.
    tool->Write({0x77});
    loop.WaitFor(1);
    Bytes all = machine->ReadAll();
    ASSERT_EQ(all.size(), arrivedBeforeDiscard + 1);
    EXPECT_EQ(all.back(), 0x77);
}

// After 1 ms three bytes have arrived and the fourth is on the line. Discarding the input removes
// those three, and the fourth still comes through at 2 ms.
TEST_F(ByteChannelTest, DiscardInputDropsOnlyWhatHasArrived) {
    auto [tool, machine] = MakeChannelPair(loop, Line38400());
    tool->Write({1, 2, 3, 4});
    loop.WaitFor(1);
    machine->DiscardInput();
    EXPECT_EQ(machine->Available(), 0u);
    loop.WaitFor(1);
    EXPECT_EQ(machine->ReadAll(), (Bytes{4}));
}

// Covers both line settings with either end destroyed while 20 bytes are under way. The delivery
// already scheduled in the loop must cope with the missing end: no callback runs, and the
// surviving end is left without data or pending bytes.
TEST_F(ByteChannelTest, EndpointDestroyedWithBytesInFlight) {
    for (bool withLine : {false, true}) {
        for (bool senderDies : {false, true}) {
            SCOPED_TRACE(std::string(withLine ? "line model, " : "no line model, ") +
                         (senderDies ? "sender dies" : "receiver dies"));
            // Each case gets its own clock and loop, so no event left from one case can run in the
            // next. The clock is declared first because the loop uses it and has to be destroyed
            // before it.
            platform::VirtualClock caseClock;
            ui::Loop caseLoop(caseClock);
            LineModel line;
            line.enabled = withLine;
            auto [tool, machine] = MakeChannelPair(caseLoop, line);
            machine->SetOnReceive([] { FAIL() << "bytes reached a dead end"; });
            tool->Write(Sequence(20));

            if (senderDies) {
                tool.reset();
            } else {
                machine.reset();
            }
            caseLoop.DoEvents();
            // 20 bytes need about 5.2 ms on the line, so 10 ms covers every delivery.
            if (withLine) caseLoop.WaitFor(10);

            if (senderDies) {
                EXPECT_EQ(machine->Available(), 0u);
            } else {
                EXPECT_EQ(tool->Pending(), 0u);  // the bytes left the line all the same
            }
        }
    }
}

// The machine's end goes away like a pseudo-terminal's master: the tool's end hears of it as of
// an arrival, once, from the loop, reads what had arrived and then nothing more.
TEST_F(ByteChannelTest, AFarEndThatHangsUpIsToldAsAnArrival) {
    auto [tool, machine] = MakeChannelPair(loop);
    int toolCalls = 0;
    tool->SetOnReceive([&] { ++toolCalls; });
    machine->Write({0xAA});
    loop.DoEvents();
    ASSERT_EQ(toolCalls, 1);
    EXPECT_FALSE(tool->HungUp());

    machine->HangUp();
    // The state changes at once, but the callback waits for the next turn of the loop. Code that
    // reacts to the callback must therefore check HungUp() as well as the received bytes.
    EXPECT_TRUE(tool->HungUp());
    EXPECT_EQ(toolCalls, 1) << "told from the loop, not inside the hang-up";
    loop.DoEvents();
    EXPECT_EQ(toolCalls, 2);
    // The byte that came before the hang-up was left unread on purpose and must still be readable
    // afterwards.
    EXPECT_EQ(tool->ReadAll(), Bytes{0xAA});

    // What the tool writes now reaches nobody.
    tool->Write({0x01});
    loop.DoEvents();
    EXPECT_EQ(machine->Available(), 0u);
    // Only the far end sees the hang-up; the end that called HangUp() does not report itself as
    // hung up.
    EXPECT_FALSE(machine->HungUp());
}

// At a rate of 0 a byte would have no finite duration, so the pair is refused when it is made
// rather than at the first write.
TEST_F(ByteChannelTest, LineModelNeedsPositiveRates) {
    LineModel line = Line38400();
    line.baud = 0;
    EXPECT_THROW(MakeChannelPair(loop, line), std::invalid_argument);
}

}  // namespace
