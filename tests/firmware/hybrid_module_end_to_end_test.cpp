// The real program against machine-sim's hybrid-module machine on a pseudo-terminal linked as
// COM1: detected, "&Kopf-CPU updaten..." takes the sample head image the generator wrote (code in
// two pages, the rest empty), the head enters its boot loader after the 6 s poll tick, only the
// two pages and the end block go out, the machine is detected again after the restart wait, and
// the flash machine-sim dumped equals the image. Real time, every wait bounded.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "firmware/firmware_windows.h"
#include "firmware/stm32head/hybrid_module_update.h"
#include "platform/host_files.h"
#include "shell/frm_service.h"
#include "tests/shell/real_program.h"

namespace {

namespace fs = std::filesystem;
using endtoend::BeispieleSchreiben;
using endtoend::EchtesProgramm;

constexpr std::size_t kBereich = 0x5000;  // the first byte the head's blocks carry
constexpr int kErsterBlock = 320;         // its block address
constexpr int kSeitenBloecke = 32;
constexpr std::size_t kSeite = kSeitenBloecke * 64;
constexpr int kEndblock = 0xAAAA;

// The one file in `ordner` whose name starts with `anfang` (empty: none).
fs::path DateiMitAnfang(const fs::path& ordner, const std::string& anfang) {
    std::error_code fehler;
    for (const auto& e : fs::directory_iterator(ordner, fehler)) {
        if (e.path().filename().string().rfind(anfang, 0) == 0) return e.path();
    }
    return {};
}

// A telegram machine-sim's trace shows arriving: when, its command and its first two data bytes
// as a block address.
struct Telegramm {
    double sekunde = 0;
    int befehl = -1;
    int adresse = -1;
};

std::vector<Telegramm> Spur(const fs::path& datei) {
    std::ifstream ein(datei);
    std::vector<Telegramm> spur;
    std::string zeile;
    while (std::getline(ein, zeile)) {
        const std::size_t pfeil = zeile.find(" -> ");
        if (pfeil == std::string::npos) continue;
        Telegramm t;
        t.sekunde = std::stod(zeile.substr(0, pfeil));
        std::istringstream hex(zeile.substr(pfeil + 4));
        std::vector<int> bytes;
        std::string b;
        while (hex >> b && b.size() == 2) bytes.push_back(std::stoi(b, nullptr, 16));
        // AA, length, command, data..., checksum
        if (bytes.size() < 4 || bytes[0] != 0xAA) continue;
        t.befehl = bytes[2];
        if (bytes.size() >= 6) t.adresse = bytes[3] | bytes[4] << 8;
        spur.push_back(t);
    }
    return spur;
}

bool Blockbefehl(int befehl) { return befehl == 210 || befehl == 212; }

// The block addresses a head image sends with empty pages skipped: every block of a page that
// holds a byte other than 0xFF, then the end block.
std::vector<int> ErwarteteBloecke(const platform::Bytes& bild) {
    std::vector<int> bloecke;
    for (std::size_t von = kBereich; von < bild.size(); von += kSeite) {
        bool leer = true;
        for (std::size_t i = von; i < von + kSeite; ++i) leer = leer && bild[i] == 0xFF;
        if (leer) continue;
        const int erster = kErsterBlock + static_cast<int>((von - kBereich) / 64);
        for (int k = 0; k < kSeitenBloecke; ++k) bloecke.push_back(erster + k);
    }
    bloecke.push_back(kEndblock);
    return bloecke;
}

TEST(HybridModuleEndToEndTest, TheSampleSendsItsTwoPagesAndTheMachineComesBackWithTheImage) {
    TempFolder dumps;
    EchtesProgramm programm({"--com", "1", "--family", "hybridmodule", "--trace", "--flash-dir",
                             dumps.path().string()});
    ASSERT_TRUE(programm.bereit);
    ASSERT_TRUE(BeispieleSchreiben(programm.zuhause.path(), "hybridmodule"));
    firmware::FirmwareFensterRegistrieren(programm.anwendung);
    programm.Starten();
    shell::Anwendung& a = programm.anwendung;
    shell::frmService& haupt = a.Fenster<shell::frmService>();
    state::Programm& p = a.P();
    auto& schleife = programm.schleife;
    const auto erkannt = [&](int grenzeMs) {
        const std::int64_t bis = programm.uhr.NowMs() + grenzeMs;
        while ((p.maschine.Maschinentyp == -1 || p.module.BuskonfigGueltig != state::kWahr) &&
               programm.uhr.NowMs() < bis)
            schleife.DoEvents();
        return p.maschine.Maschinentyp == 50 && p.module.BuskonfigGueltig == state::kWahr;
    };
    haupt.DisplayComputer[0].ClickByUser();
    ASSERT_EQ(p.verbindung.Online, 1);
    ASSERT_TRUE(erkannt(10000));

    const fs::path ordner =
        a.HostPfad(p.pfade.MaschinendatenPfad + "hybridmodul\\Hybridmaschine_1\\firmware\\");
    const fs::path datei = DateiMitAnfang(ordner, "sample_kopf_two_pages");
    ASSERT_FALSE(datei.empty()) << ordner;
    const auto bild = platform::ReadFileBytes(datei);
    ASSERT_TRUE(bild.ok());
    const std::vector<int> erwartet = ErwarteteBloecke(bild.value);
    ASSERT_EQ(erwartet.size(), 2u * kSeitenBloecke + 1) << "the sample has two pages of code";

    auto& w = a.Fenster<firmware::M_Hybridmodul_SoftwareUpdate>();
    std::string ende;
    bool gestartet = false;
    // The person: chooses the machine and the sample, presses Start, reads the result and
    // presses Fertig.
    schleife.When([&] { return w.Visible(); },
                  [&] {
                      w.Maschinentyp.SelectItemByUser(0);
                      w.UpdateFile.ClickItem(w.UpdateFile.FindItem(datei.filename().string()));
                      gestartet = w.start.Enabled() && w.AuswahlSkipBlock.Value() == 0;
                      if (gestartet) w.start.ClickByUser();
                      ende = w.StatusBar1.Panel("Spalte1").Text();
                      if (w.Fertig.Enabled()) w.Fertig.ClickByUser();
                      if (w.Visible()) w.abbruch.ClickByUser();
                  });
    // Bounded: a run that hangs is aborted and the window closed.
    const auto notbremse = schleife.At(programm.uhr.NowMs() + 90000, [&] {
        p.firmware.UpdateAbbruch = state::kWahr;
        if (w.Visible()) w.abbruch.ClickByUser();
        if (w.Visible()) w.abbruch.ClickByUser();
    });
    ASSERT_TRUE(haupt.mnuLoadSoftware.Visible());
    haupt.mnuLoadSoftware.ClickByUser();
    schleife.Cancel(notbremse);

    ASSERT_TRUE(gestartet);
    EXPECT_EQ(ende, p.texte.Texte[10][7]);
    EXPECT_FALSE(w.Visible());
    // The restart wait, then the machine is found again.
    EXPECT_TRUE(erkannt(40000));
    // The next status answer reports the head out of its boot loader.
    const std::int64_t bis = programm.uhr.NowMs() + 5000;
    while (p.modus.BootModusAktiv != state::kFalsch && programm.uhr.NowMs() < bis)
        schleife.DoEvents();
    EXPECT_EQ(p.modus.BootModusAktiv, state::kFalsch);

    programm.sim.Stop();
    const std::vector<Telegramm> spur = Spur(programm.zuhause.path() / "machine-sim.txt");
    double bootanfrage = -1;
    double ersterBlock = -1;
    std::vector<int> bloecke;
    for (const Telegramm& t : spur) {
        if (t.befehl == 233 && bootanfrage < 0) bootanfrage = t.sekunde;
        if (!Blockbefehl(t.befehl)) continue;
        if (ersterBlock < 0) ersterBlock = t.sekunde;
        bloecke.push_back(t.adresse);
    }
    ASSERT_GE(bootanfrage, 0);
    // The boot mode shows at the first poll after the head restarted into its boot loader.
    EXPECT_GE(ersterBlock - bootanfrage, 6.0);
    EXPECT_LT(ersterBlock - bootanfrage, 12.0);
    EXPECT_EQ(bloecke, erwartet);

    const auto dump = platform::ReadFileBytes(dumps.path() / "head.bin");
    ASSERT_TRUE(dump.ok());
    EXPECT_EQ(dump.value, bild.value);
}

}  // namespace
