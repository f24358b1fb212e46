#pragma once
// What the bus-configuration views use around them: the shared state and the loop, the main
// window's two frames and its poll tick, its help file, and the two maker libraries. The running
// program gives the main window (application_environment.h); a test gives its own rig.
#include <cstdint>
#include <string>

namespace state {
struct Programm;
}
namespace ui {
class Loop;
}
namespace platform::vendor {
class DlnexLibrary;
class QtrvLibrary;
}  // namespace platform::vendor

namespace status {

class Ansichtsumgebung {
public:
    virtual ~Ansichtsumgebung() = default;
    virtual state::Programm& P() = 0;
    virtual ui::Loop& Loop() = 0;
    // The main window's Frame_on_offline and FrameToolbox are shown again.
    virtual void RahmenZeigen() = 0;
    // The main window's poll tick Timer2, in ms.
    virtual void PollTaktSetzen(std::int32_t ms) = 0;
    // The main window's help points at this file, with help command 3.
    virtual void HilfeDateiSetzen(const std::string& datei) = 0;
    virtual platform::vendor::DlnexLibrary& Dlnex() = 0;
    virtual platform::vendor::QtrvLibrary& Qtrv() = 0;
};

}  // namespace status
