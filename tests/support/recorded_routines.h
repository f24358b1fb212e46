#pragma once
// The detection's routines as the answer handlers call them, for tests without a detection: each
// call runs what the test set (or nothing) and is counted.
#include <functional>

#include "comm/answer_services.h"

namespace testsupport {

class AufgezeichneteRoutinen final : public comm::Verbindungsroutinen {
public:
    void HybridVerbinden() override {
        ++hybridVerbinden;
        if (beiHybridVerbinden) beiHybridVerbinden();
    }
    void DravlonServiceModusAus() override {
        ++dravlonServiceModusAus;
        if (beiDravlonServiceModusAus) beiDravlonServiceModusAus();
    }

    std::function<void()> beiHybridVerbinden;
    std::function<void()> beiDravlonServiceModusAus;
    int hybridVerbinden = 0;
    int dravlonServiceModusAus = 0;
};

}  // namespace testsupport
