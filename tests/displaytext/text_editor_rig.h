#pragma once
// The program on the virtual clock with the display-text editors registered, the install tree
// copied into a temporary home and, where a test connects it, a simulated machine on the far end
// of the CAN library's stand-in. The grid windows are shown modal, so a test's actions in them
// run inside the modal wait (Im).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "comm/engine.h"
#include "displaytext/displaytext_windows.h"
#include "displaytext/frm_dravlon_edit1_texte.h"
#include "displaytext/frm_dravlon_edit_texte.h"
#include "displaytext/frm_edit1_texte.h"
#include "displaytext/frm_edit_texte.h"
#include "platform/host_files.h"
#include "platform/vendor/port_name.h"
#include "state/programm.h"
#include "tests/support/port_board.h"
#include "tests/support/program_rig.h"

namespace texteditortest {

using Bytes = platform::Bytes;
namespace fs = std::filesystem;

// Bytes n of a repeating printable pattern, distinct per seed.
inline Bytes Muster(std::size_t n, int saat) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(65 + (i * 5 + static_cast<std::size_t>(saat)) % 26);
    return b;
}

class TexteditorRig : public testsupport::ProgrammRig {
public:
    explicit TexteditorRig(sim::Family familie = sim::Family::Standard, int typ = 0,
                           testsupport::Leitungen leitungen = testsupport::Leitungen::NurErsteBibliothek)
        : ProgrammRig(familie, typ, displaytext::DisplaytextFensterRegistrieren, leitungen) {
        A().Start();
    }

    displaytext::frmEditTexte& Start() { return A().Fenster<displaytext::frmEditTexte>(); }
    displaytext::frmEdit1Texte& Raster() { return A().Fenster<displaytext::frmEdit1Texte>(); }
    displaytext::DravlonEditTexte& DravlonStart() {
        return A().Fenster<displaytext::DravlonEditTexte>();
    }
    displaytext::DravlonEdit1Texte& DravlonRaster() {
        return A().Fenster<displaytext::DravlonEdit1Texte>();
    }

    fs::path Daten() const {
        return home.path() / "drive_c" / "Quorvell" / "Zorvik_Service" / "maschinendaten";
    }
    fs::path Legen(const fs::path& datei, const Bytes& inhalt) {
        fs::create_directories((Daten() / datei).parent_path());
        EXPECT_TRUE(platform::WriteFileAtomic(Daten() / datei, inhalt).ok());
        return Daten() / datei;
    }
    Bytes Lesen(const fs::path& datei) { return platform::ReadFileBytes(Daten() / datei).value; }

    // Runs `tun` while the grid window `raster` is shown by `zeigen`, then cancels it.
    void Im(displaytext::Textrasterfenster& raster, const std::function<void()>& zeigen,
            const std::function<void()>& tun) {
        bool gelaufen = false;
        loop.When([&] { return raster.Visible(); },
                  [&] {
                      tun();
                      gelaufen = true;
                      raster.Abbruch.ClickByUser();
                  });
        zeigen();
        ASSERT_TRUE(gelaufen);
        ASSERT_FALSE(raster.Visible());
    }
    // The standard editor's grid for type entry `eintrag` and language `sprache`.
    void Oeffnen(int eintrag, int sprache, const std::function<void()>& tun) {
        Start().Show();
        Start().ListeMaschinentyp.SelectItemByUser(eintrag);
        Start().ListeSprache.SelectItemByUser(sprache);
        Im(Raster(), [&] { Start().ok.ClickByUser(); }, tun);
    }
    // The Dravlon editor's grid for model `modell`, group B or A and position `position`.
    void DravlonOeffnen(int modell, bool gruppeB, int position, const std::function<void()>& tun) {
        DravlonStart().Show();
        DravlonStart().ListeMaschinentyp.SelectItemByUser(modell);
        (gruppeB ? DravlonStart().Sprachgruppe_B : DravlonStart().Sprachgruppe_A).ClickByUser();
        DravlonStart().ListeSprache.SelectItemByUser(position);
        Im(DravlonRaster(), [&] { DravlonStart().ok.ClickByUser(); }, tun);
    }

    // Connects the simulated machine: online, configuration read.
    void Verbinden() {
        ASSERT_EQ(dlnex.DLNEX_DllInit(platform::vendor::ComPortName(1)), 0);
        P().verbindung.CanAktiv = state::kWahr;
        A().Verbindung().Engine().VerbindungAufbauen();
        loop.WaitUntil([this] {
            return P().module.BuskonfigGueltig == state::kWahr && P().postfach.Kommando == 0;
        });
        ASSERT_EQ(P().verbindung.Online, 1);
    }
    // Connects a Dravlon machine on COM1 as a technician does: the family scroll bar, then a
    // click on the computer picture.
    void DravlonVerbinden() {
        Haupt().Kanal().SeriellSetzen(ports);
        ports.Anschliessen(1, maschine.WerkzeugEnde());
        ASSERT_EQ(ports.SetCommPort(1), 0);
        Haupt().VScroll.SetValue(3);
        Haupt().DisplayComputer[0].ClickByUser();
        loop.WaitUntil([this] { return P().verbindung.Online == 1 && P().postfach.Kommando == 0; });
        ASSERT_EQ(P().verbindung.Online, 1);
    }

    testsupport::Portfeld ports;
};

}  // namespace texteditortest
