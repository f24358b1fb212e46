#pragma once
// What the error-archive windows use around them: the shared state and the loop, the main
// window's help file, the yes/no question of the message box and whether the channel is open.
// The running program gives the application (archive_environment.cpp); a test gives its own rig.
#include <memory>
#include <string>

namespace state {
struct Programm;
}
namespace ui {
class Loop;
}
namespace shell {
class Anwendung;
}

namespace status {

class Archivumgebung {
public:
    virtual ~Archivumgebung() = default;
    virtual state::Programm& P() = 0;
    virtual ui::Loop& Loop() = 0;
    // The main window's help points at this file, with help command 3.
    virtual void HilfeDateiSetzen(const std::string& datei) = 0;
    // Asks yes/no in the message box and waits; a box closed by its window counts as no.
    virtual bool JaNeinFragen(const std::string& text) = 0;
    virtual bool KanalOffen() = 0;
};

std::unique_ptr<Archivumgebung> ArchivProgrammumgebung(shell::Anwendung& anwendung);

}  // namespace status
