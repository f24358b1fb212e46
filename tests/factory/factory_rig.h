#pragma once
// The program on the virtual clock with the factory-parameter windows registered and a
// simulated machine on the far end of the line, real bytes in both directions; what a
// technician does in the folder chooser and the message box; the files of the install tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "factory/factory_window.h"
#include "factory/factory_windows.h"
#include "platform/vendor/port_name.h"
#include "shell/frm_file_save_open.h"
#include "shell/frm_meldung.h"
#include "shell/vendor_libraries.h"
#include "sim/checksum.h"
#include "state/programm.h"
#include "tests/parameter/parameter_program.h"
#include "tests/support/program_rig.h"

namespace werktest {

using platform::Bytes;
using state::kFalsch;
using state::kWahr;

// What the technician answers when (15, 10) asks before an existing file.
enum class Antwort { Ja = 1, Nein = 2, Geschlossen = 0 };

// A machine behind the libraries' stand-ins: the first library's line alone, or both on the
// same line as over one serial port (the STM32 head takes the second).
class StandardWerkRig : public testsupport::ProgrammRig {
public:
    StandardWerkRig(sim::Family familie, int typ)
        : ProgrammRig(familie, typ, factory::WerkparameterFensterRegistrieren,
                      familie == sim::Family::Stm32Head
                          ? testsupport::Leitungen::BeideBibliotheken
                          : testsupport::Leitungen::NurErsteBibliothek),
          beide_(familie == sim::Family::Stm32Head) {
        qtrv.SetRevision(shell::Herstellerbibliotheken::kQtrvRevision);  // as the program's
    }

    // Starts the program and connects the machine: online, configuration read, poll running.
    void Verbinden() {
        A().Start();
        ASSERT_TRUE(Haupt().Visible());
        ASSERT_EQ(dlnex.DLNEX_DllInit(platform::vendor::ComPortName(1)), 0);
        P().verbindung.CanAktiv = kWahr;
        if (beide_) {
            // The head asks for the second library's route; the computer picture connects and
            // detects the family, as a person connects.
            M().State().identity.route.quietMs = 3000;
            Haupt().DisplayComputer[0].ClickByUser();
        } else {
            A().Verbindung().Engine().VerbindungAufbauen();
        }
        loop.WaitUntil(
            [this] { return P().module.BuskonfigGueltig == kWahr && P().postfach.Kommando == 0; });
        ASSERT_EQ(P().verbindung.Online, 1);
        M().ClearLogs();
    }

    // A module's block with a checksum byte the machine computed.
    void BlockSetzen(std::uint8_t modul, Bytes bytes) {
        std::uint32_t summe = 0;
        for (std::uint8_t b : bytes) summe += b;
        bytes.resize(32);
        bytes.push_back(sim::ChecksumOfSum(summe));
        M().Module(modul).Write8(0, bytes);
    }
    std::vector<int> Befehle() const {
        std::vector<int> b;
        for (const auto& r : maschine.maschine.Requests()) b.push_back(r.command);
        return b;
    }

private:
    bool beide_;
};

// What a technician does with the factory-parameter windows, on any rig of the program.
template <class Rig>
class WerkHelfer : public Rig {
public:
    using Rig::Rig;

    // Opens a window and lets its activation run.
    template <class F>
    F& Oeffnen() {
        F& f = this->A().template Fenster<F>();
        f.Show();
        this->loop.DoEvents();
        return f;
    }

    // The model's parameter folder on the host.
    std::filesystem::path Modellordner(const std::string& modell) const {
        return this->home.path() / "drive_c/Quorvell/Zorvik_Service/maschinendaten" / modell /
               "modulparameter";
    }
    std::filesystem::path Relativ(const std::filesystem::path& p) const {
        return p.lexically_relative(this->home.path());
    }

    // The next time the chooser shows, opens `ordner` (a sub-folder of its root, made first)
    // and takes it; an empty name cancels.
    void OrdnerNehmen(const std::filesystem::path& wurzel, const std::string& ordner) {
        if (!ordner.empty()) std::filesystem::create_directories(wurzel / ordner);
        shell::Anwendung& a = this->A();
        this->loop.When(
            [&a] {
                return a.Erstellt<shell::File_SaveOpen>() &&
                       a.Fenster<shell::File_SaveOpen>().Visible();
            },
            [&a, ordner] {
                shell::File_SaveOpen& w = a.Fenster<shell::File_SaveOpen>();
                if (ordner.empty()) {
                    w.Abbruch.ClickByUser();
                    return;
                }
                const std::string pfad = w.AktOrdner() + ordner + "\\";
                std::string knoten = w.Knotenschluessel(pfad);
                if (knoten.empty() && w.PathTree.SelectedItem()) {
                    w.PathTree.ExpandByUser(w.PathTree.SelectedItem()->Key());
                    knoten = w.Knotenschluessel(pfad);
                }
                ASSERT_FALSE(knoten.empty()) << pfad;
                ui::TreeNode* eltern = w.PathTree.FindNode(knoten)->Parent();
                if (eltern && !eltern->Expanded()) w.PathTree.ExpandByUser(eltern->Key());
                w.PathTree.ClickNode(knoten);
                w.CmdSaveOpen.ClickByUser();
            });
    }

    // Answers every (15, 10) question of the run with `antwort`; counts them.
    void Ueberschreiben(Antwort antwort) {
        this->loop.When([this] { return parametertest::BoxZeigt(this->A(), this->T(15, 10)); },
                        [this, antwort] {
                            ++fragen;
                            shell::frmMeldung& box =
                                this->A().template Fenster<shell::frmMeldung>();
                            if (antwort == Antwort::Geschlossen) {
                                box.CloseByUser();
                            } else {
                                box.Button[static_cast<int>(antwort)].ClickByUser();
                            }
                            Ueberschreiben(antwort);
                        });
    }
    int fragen = 0;

    // Every box that shows is closed, as a person does after a lost link.
    void SchliessenSolange() {
        this->loop.When(
            [this] {
                return this->A().template Erstellt<shell::frmMeldung>() &&
                       this->A().template Fenster<shell::frmMeldung>().Visible();
            },
            [this] {
                this->A().template Fenster<shell::frmMeldung>().CloseByUser();
                SchliessenSolange();
            });
    }

    // Keeps what the output window showed last, also when the window goes away afterwards.
    void Mitschreiben(factory::Werkparameterfenster& w) {
        w.OutputWindow.OnChange = [this, &w] {
            if (!w.OutputWindow.Text().empty()) gezeigt = Zeilen(w);
        };
    }
    std::vector<std::string> gezeigt;

    // The lines of the output window.
    static std::vector<std::string> Zeilen(const factory::Werkparameterfenster& w) {
        std::vector<std::string> zeilen;
        std::string text = w.OutputWindow.Text();
        std::size_t start = 0;
        while (!text.empty()) {
            const std::size_t ende = text.find('\r', start);
            zeilen.push_back(text.substr(start, ende - start));
            if (ende == std::string::npos) break;
            start = ende + 1;
        }
        return zeilen;
    }
};

using WerkRig = WerkHelfer<StandardWerkRig>;

inline Bytes Muster(std::uint8_t start, std::size_t n = 32) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(start + i);
    return b;
}

}  // namespace werktest
