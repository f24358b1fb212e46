/*
 * Keeps one waiting repaint per key and runs them as a batch, from a request or sync that finds
 * the interval over or from the loop callback. All these ways meet in PaintAll, which alone moves
 * the pace on. A nonzero latest_ marks an armed callback; it captures this, so the destructor
 * cancels it.
 */
#include "qtview/repaint_pacer.h"

#include <algorithm>

namespace qtview {

RepaintPacer::~RepaintPacer() { Disarm(); }

// After a repaint at 1000 ms, a request at 1030 waits and a sync at 1050 paints.
bool RepaintPacer::Due() const { return !painted_ || loop_.NowMs() - lastPaintMs_ >= kIntervalMs; }

void RepaintPacer::Paint(const void* key, std::function<bool()> paint) {
    const auto it = std::find_if(waiting_.begin(), waiting_.end(),
                                 [key](const auto& entry) { return entry.first == key; });
    if (it != waiting_.end()) {
        it->second = std::move(paint);
    } else {
        waiting_.emplace_back(key, std::move(paint));
    }
    if (Due()) {
        PaintAll();
    } else {
        Arm();
    }
}

void RepaintPacer::Forget(const void* key) {
    std::erase_if(waiting_, [key](const auto& entry) { return entry.first == key; });
    if (waiting_.empty()) Disarm();
}

void RepaintPacer::PaintDue() {
    if (!waiting_.empty() && Due()) PaintAll();
}

void RepaintPacer::PaintAll() {
    Disarm();
    // A repaint may sync other controls and so ask for repaints of its own: those wait anew.
    std::vector<std::pair<const void*, std::function<bool()>>> now;
    now.swap(waiting_);
    bool any = false;
    // paint() stands before the || so that it runs for every entry, even after one has painted.
    for (auto& [key, paint] : now) any = paint() || any;
    // A batch that painted nothing leaves the pace as it was, so the next real change is not held
    // back.
    if (any) {
        lastPaintMs_ = loop_.NowMs();
        painted_ = true;
    }
    if (!waiting_.empty()) Arm();
}

void RepaintPacer::Arm() {
    if (latest_ != 0) return;
    latest_ = loop_.At(lastPaintMs_ + kLatestMs, [this] {
        latest_ = 0;
        PaintAll();
    });
}

void RepaintPacer::Disarm() {
    if (latest_ == 0) return;
    loop_.Cancel(latest_);
    latest_ = 0;
}

}  // namespace qtview
