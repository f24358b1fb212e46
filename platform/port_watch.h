#pragma once
// One watch at a time of a port's descriptor, for a reader that sleeps until input comes. The
// watch runs its callback once, from the loop, when the descriptor turns readable. A port whose
// count fails when it turns readable has hung up (unplugged adapter, far end of a
// pseudo-terminal closed): it would stay readable, so the watch tells that once too and then
// arms no more until Reset() (the port opened again).
#include <functional>
#include <utility>

#include "platform/scheduler.h"

namespace platform {

class PortWatch {
public:
    // waiting: the bytes the port holds now, or a negative number when the port has failed.
    PortWatch(Scheduler* scheduler, std::function<int()> waiting)
        : scheduler_(scheduler), waiting_(std::move(waiting)) {}
    ~PortWatch() { Cancel(); }
    PortWatch(const PortWatch&) = delete;
    PortWatch& operator=(const PortWatch&) = delete;

    // Watches fd (unless already watching) and runs `told` when it turns readable; a second
    // call replaces what runs. False when nothing would tell: no scheduler, one that cannot
    // watch, no descriptor, or a hung-up line.
    bool Arm(int fd, std::function<void()> told) {
        if (scheduler_ == nullptr || fd < 0 || hungUp_) return false;
        told_ = std::move(told);
        if (id_ == 0) {
            id_ = scheduler_->WatchReadable(fd, [this] {
                id_ = 0;
                if (waiting_() < 0) hungUp_ = true;
                if (std::function<void()> told = std::exchange(told_, {})) told();
            });
        }
        if (id_ == 0) told_ = {};
        return id_ != 0;
    }
    bool Armed() const { return id_ != 0; }
    bool HungUp() const { return hungUp_; }
    // Ends the watch unfired.
    void Cancel() {
        if (id_ != 0) scheduler_->Cancel(id_);
        id_ = 0;
        told_ = {};
    }
    // A new descriptor (the port closed or opened): no watch, no hang-up.
    void Reset() {
        Cancel();
        hungUp_ = false;
    }

private:
    Scheduler* scheduler_;
    std::function<int()> waiting_;
    std::function<void()> told_;
    CallbackId id_ = 0;
    bool hungUp_ = false;
};

}  // namespace platform
