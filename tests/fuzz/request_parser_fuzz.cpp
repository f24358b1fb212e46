// Any bytes on the line to the simulated machine: the parser hands on only whole frames with a
// right checksum, and the machine of any family answers each with a well-formed telegram.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/byte_channel.h"
#include "platform/clock.h"
#include "sim/checksum.h"
#include "sim/family.h"
#include "sim/machine.h"
#include "sim/request_parser.h"
#include "ui/loop.h"

namespace {

using platform::Bytes;

void Require(bool condition) {
    if (!condition) std::abort();
}

constexpr sim::Family kFamilies[] = {
    sim::Family::Standard,     sim::Family::HybridModule, sim::Family::Stm32Head,
    sim::Family::Hybrid,       sim::Family::Compact,      sim::Family::Dravlon,
    sim::Family::Stm32Compact, sim::Family::SafetySensor,
};

void CheckRequest(const sim::Request& request) {
    const Bytes& raw = request.raw;
    if (request.framing == sim::Framing::Normal) {
        Require(raw.size() >= 4 && raw[0] == sim::kStartByte && raw.size() == raw[1] + 3u);
        Require(sim::ChecksumOf(raw, 0, raw.size() - 1) == raw.back());
        Require(request.command == raw[2] && request.data.size() + 1 == raw[1]);
    } else {
        Require(raw.size() >= 5 && raw[0] == sim::kSevenBitStartByte && raw.size() == raw[1] + 4u);
        Require((sim::ChecksumOf(raw, 0, raw.size() - 1) & 0x7F) == raw.back());
    }
}

// AA, A, echo, ..., checksum: whole and right.
void CheckAnswers(const Bytes& line) {
    std::size_t at = 0;
    while (at < line.size()) {
        Require(line[at] == sim::kStartByte && at + 1 < line.size());
        const std::size_t end = at + line[at + 1] + 3;
        Require(end <= line.size());
        const Bytes frame(line.begin() + static_cast<std::ptrdiff_t>(at),
                          line.begin() + static_cast<std::ptrdiff_t>(end));
        Require(sim::ChecksumOf(frame, 0, frame.size() - 1) == frame.back());
        at = end;
    }
}

}  // namespace

// Byte 0 picks the family and the size of the pieces the rest arrives in; byte 1 how far apart
// they arrive (now and then beyond the gap time-out).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const sim::Family family = kFamilies[data[0] % std::size(kFamilies)];
    const std::size_t piece = 1 + data[0] / std::size(kFamilies) % 16;
    const std::int64_t gapMs = data[1] % 64 * 3;
    const Bytes input(data + 2, data + size);

    sim::RequestParser parser;
    std::vector<sim::RequestParser::Outcome> outcomes;
    std::int64_t now = 0;
    for (std::size_t at = 0; at < input.size(); at += piece, now += gapMs) {
        const std::size_t end = std::min(input.size(), at + piece);
        parser.Feed(Bytes(input.begin() + static_cast<std::ptrdiff_t>(at),
                          input.begin() + static_cast<std::ptrdiff_t>(end)),
                    now, outcomes);
    }
    for (const auto& outcome : outcomes) {
        if (outcome.kind == sim::RequestParser::Outcome::Kind::Complete)
            CheckRequest(outcome.request);
    }

    platform::VirtualClock clock;
    ui::Loop loop(clock);
    loop.SetVirtualBudget(60 * 60 * 1000);
    auto [tool, line] = platform::MakeChannelPair(loop);
    sim::Machine machine(loop, line);
    sim::InstallFamily(machine, family);
    machine.SetLogging(false);
    Bytes answers;
    for (std::size_t at = 0; at < input.size(); at += piece) {
        const std::size_t end = std::min(input.size(), at + piece);
        tool->Write(Bytes(input.begin() + static_cast<std::ptrdiff_t>(at),
                          input.begin() + static_cast<std::ptrdiff_t>(end)));
        loop.WaitFor(gapMs + 1);
        const Bytes got = tool->ReadAll();
        answers.insert(answers.end(), got.begin(), got.end());
    }
    // Long enough for the slowest answer (erasing, busy machines) to arrive.
    loop.WaitFor(10 * 1000);
    const Bytes got = tool->ReadAll();
    answers.insert(answers.end(), got.begin(), got.end());
    CheckAnswers(answers);
    return 0;
}
