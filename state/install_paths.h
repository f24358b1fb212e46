#pragma once
// The fixed install tree. The paths are the system's own (Windows form, each ending in "\");
// platform::HostPath maps them to the host. Nothing here is configurable; start-up sets the
// same values again.
#include <string>

namespace state {

struct Installationspfade {
    std::string LaufwerkPfad = "C:\\";                       // drive of the install tree
    std::string BasisOrdner = "Quorvell\\Zorvik_Service\\";  // install folder below the drive
    std::string SprachPfad = "C:\\Quorvell\\Zorvik_Service\\language\\";  // language folders
    std::string MaschinendatenPfad =
        "C:\\Quorvell\\Zorvik_Service\\maschinendaten\\";  // images, defaults, archives, batteries
    std::string HilfePfad =
        "C:\\Quorvell\\Zorvik_Service\\Hilfe\\language\\";              // per-language help folders
    std::string GrafikPfad = "C:\\Quorvell\\Zorvik_Service\\Grafik\\";  // main-window pictures
    std::string ToolbarGrafikPfad =
        "C:\\Quorvell\\Zorvik_Service\\Grafik\\Toolbar\\";  // tool icons and add-on pictures
    std::string MaschinenGrafikPfad =
        "C:\\Quorvell\\Zorvik_Service\\Grafik\\Maschinen\\";  // machine pictures and masks
    std::string BatterieGrafikPfad =
        "C:\\Quorvell\\Zorvik_Service\\Grafik\\Batterie\\";  // battery pictures
};

}  // namespace state
