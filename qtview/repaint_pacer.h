#pragma once
// Paces the repaints of values that a poll rewrites many times a second (a tester's grids), so
// that a polling window does not paint after every answer. The first change after a quiet
// spell is painted at once; later ones wait until kIntervalMs have passed since the last
// repaint and are then painted together, in the view's next sync. One loop callback, armed only
// while a repaint waits, paints it kLatestMs after the last repaint at the latest: in a busy
// loop the syncs come first and it never fires, and an idle view sets no timer at all.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/scheduler.h"

namespace qtview {

class RepaintPacer {
public:
    static constexpr std::int64_t kIntervalMs = 50;
    static constexpr std::int64_t kLatestMs = 100;

    explicit RepaintPacer(platform::Scheduler& loop) : loop_(loop) {}
    ~RepaintPacer();
    RepaintPacer(const RepaintPacer&) = delete;
    RepaintPacer& operator=(const RepaintPacer&) = delete;

    // A repaint of `key`: it runs now when the pace allows, else once later; a later request
    // of the same key replaces the waiting one. `paint` returns whether it painted anything.
    void Paint(const void* key, std::function<bool()> paint);
    // The waiting repaint of `key` is not needed any more (painted otherwise, or gone).
    void Forget(const void* key);
    // Runs the waiting repaints when their time has come (every sync of the view).
    void PaintDue();
    // Runs every waiting repaint now (a print must show the values as they are).
    void PaintAll();
    bool Waiting() const { return !waiting_.empty(); }

private:
    bool Due() const;
    void Arm();
    void Disarm();

    platform::Scheduler& loop_;
    std::vector<std::pair<const void*, std::function<bool()>>> waiting_;
    std::int64_t lastPaintMs_ = 0;
    bool painted_ = false;  // lastPaintMs_ holds a time
    platform::CallbackId latest_ = 0;
};

}  // namespace qtview
