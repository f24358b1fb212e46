#pragma once
// Where the module boot loader of a single controller stands (module_boot_loader.h).
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace sim {

struct ModuleStage {
    std::uint8_t node = 0;
    std::uint8_t mode = 0;
    std::uint8_t command = 0;
    std::optional<std::uint32_t> lowest;  // block addresses taken in this stage
    std::optional<std::uint32_t> highest;
};

struct ModuleBootLoader {
    bool enabled = false;  // set by the single controllers; tests may switch it off
    std::optional<ModuleStage> stage;
    std::set<std::uint8_t> incomplete;  // nodes whose firmware stage has not ended
    // Nodes whose operating panel holds part of its program: from the first block of a graphics-
    // mode stage in the panel's program area to the end block of such a stage. The node itself
    // runs on (its own firmware is whole) and leaves download mode when asked.
    std::set<std::uint8_t> incompletePanel;
    bool incompleteIdentifiesWithCodeZero = false;
    // On demand: the next n requests with 0 are answered with bit 2 still set (and leave nothing).
    int downloadModeSticksFor = 0;
    // On demand: after a stage's first block the node erases its flash this long, answering
    // blocks busy meanwhile.
    std::int64_t eraseMs = 0;
    // On demand: after entering a download mode a node reports "not ready" (bit 0) this long.
    std::int64_t notReadyMs = 0;
    std::int64_t erasingUntilMs = -1;
    // On demand (compact and hybrid controllers): a node that a mode request takes from a
    // download mode back to normal operation restarts, and answers the next module-status read
    // (4) busy once.
    bool busyStatusAfterDownload = false;
    // Stages closed so far, oldest first.
    std::vector<ModuleStage> closed;
};

}  // namespace sim
