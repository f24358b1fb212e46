#pragma once
// A full medium for the span of a test: the process may not grow a file past `limit` bytes
// (RLIMIT_FSIZE, which binds root too), so a write fails as on a full disk while creating,
// renaming and reading go on. SIGXFSZ is ignored meanwhile, so the write returns its error.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace testsupport {

class VollerDatentraeger {
public:
    explicit VollerDatentraeger(rlim_t limit = 0) {
        EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &alt_), 0);
        altesSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit voll = alt_;
        voll.rlim_cur = limit;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &voll), 0);
    }
    ~VollerDatentraeger() {
        ::setrlimit(RLIMIT_FSIZE, &alt_);
        std::signal(SIGXFSZ, altesSignal_);
    }
    VollerDatentraeger(const VollerDatentraeger&) = delete;
    VollerDatentraeger& operator=(const VollerDatentraeger&) = delete;

private:
    rlimit alt_{};
    void (*altesSignal_)(int) = SIG_DFL;
};

}  // namespace testsupport
