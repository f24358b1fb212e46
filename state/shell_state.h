#pragma once
// Program-wide values of the application shell: supervisor mode, program end, screen scale,
// the main window's test-mode wait and the offline simulation's variants.
#include <cstdint>
#include <string>

#include "state/vb_types.h"

namespace state {

struct Shellzustand {
    VbBool SupervisorAktiv = kFalsch;  // a supervisor password was accepted; never cleared
    std::string SupervisorPasswort;    // the stored password (setting "SV-PW")
    VbBool PasswortAendern = kFalsch;  // the password dialog is in change mode

    std::uint8_t ProgrammEnde = 0;  // 1 = the program is to end (byte flag)
    VbBool LayoutFertig = kFalsch;  // the main window has been laid out

    // Screen size in twips / 15360 and / 11520; start-up sets them from the screen. 1 stands
    // for the design screen of 1024 x 768 pixels until then.
    float SkalierungX = 1.0f;
    float SkalierungY = 1.0f;

    VbBool TestmodusWarten = kFalsch;  // the tester menu waits for the machine's test mode

    // --- offline simulation ---
    VbBool OnlineSimulationMode = kFalsch;  // the online simulation mode is on
    VbBool T470KSimVariante1 = kFalsch;     // simulated type 170 shows variant " VKW"
    VbBool T470KSimVariante2 = kFalsch;     // simulated type 170 shows variant " SparVKW"
    VbBool T470KSimVariante3 = kFalsch;     // simulated type 170 shows variant " NoVKW"
};

}  // namespace state
