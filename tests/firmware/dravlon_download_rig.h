/*
 * Drives a firmware download from window to simulated controller and keeps what is needed to check
 * it afterwards. A test builds the rig, connects with Verbinden, puts files into the machine-data
 * folder with Schreiben and picks one with Waehlen, then starts the download itself. Results are
 * read from two logs: the calls noted by the library recorder, and the requests heard by the
 * machine, which Verbinden empties once the connection stands. Both the serial port and the
 * library's byte channel lead to the same simulated machine.
 */
#pragma once
// The real program on the virtual clock with a simulated Dravlon or STM32 compact controller on
// the far end, over the cable or behind the CAN library. The library is a recording stand-in:
// its byte channel is the real stand-in's, its download routines answer from a script and note
// every call, so a test sees what the windows pass and in which order. With `durchreichen` the
// downloads and the build go to the real stand-in (still noted).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "comm/engine_status_bar.h"
#include "firmware/firmware_windows.h"
#include "firmware/single_controller/frm_dravlonsoftwaredownload.h"
#include "firmware/single_controller/frm_stm32_kompakt_software_update.h"
#include "platform/host_files.h"
#include "platform/vendor/dlnex_stand_in.h"
#include "platform/vendor/qtrv_stand_in.h"
#include "shell/application.h"
#include "shell/frm_service.h"
#include "sim/module_boot_loader.h"
#include "sim/single_controller_hooks.h"
#include "state/programm.h"
#include "tests/firmware/module_download_rig.h"
#include "tests/platform/temp_folder.h"
#include "tests/support/install_tree.h"
#include "tests/support/port_board.h"
#include "tests/support/simulated_machine.h"
#include "tests/support/virtual_loop.h"

namespace dravlontest {

namespace fs = std::filesystem;
using platform::Bytes;
using state::kWahr;

// One call of a download routine: its name, the path bytes and the number passed.
struct Bibliotheksaufruf {
    std::string name;
    // The bytes exactly as passed, including a terminating zero if the caller sent one.
    std::string pfad;
    // Filled by StartBlock alone; the other calls leave 0.
    std::int32_t nummer = 0;
};

// Forwards the byte channel without noting it, which keeps ordinary traffic out of `aufrufe`.
// Download calls are noted first and then either answered from the script or forwarded. The
// wrapped library is held by reference and must outlive this object.
class AufzeichnendeBibliothek final : public platform::vendor::DlnexLibrary {
public:
    explicit AufzeichnendeBibliothek(platform::vendor::DlnexLibrary& kanal) : kanal_(kanal) {}

    std::int32_t DLNEX_DllInit(std::span<const std::uint8_t> n) override {
        return kanal_.DLNEX_DllInit(n);
    }
    // Noted and forwarded whatever `durchreichen` says, so its place among the download calls can
    // be checked.
    std::int32_t DLNEX_DllDeInit() override {
        aufrufe.push_back({"DeInit", "", 0});
        return kanal_.DLNEX_DllDeInit();
    }
    std::int32_t DLNEX_ConvWriteData(std::int32_t h, std::span<const std::uint8_t> f) override {
        return kanal_.DLNEX_ConvWriteData(h, f);
    }
    std::int32_t DLNEX_ConvReadData(std::uint8_t& b) override {
        return kanal_.DLNEX_ConvReadData(b);
    }
    std::int32_t DLNEX_ConvGetByteCount(std::int32_t& c) override {
        return kanal_.DLNEX_ConvGetByteCount(c);
    }
    std::int32_t DLNEX_ConvGetSWRevision(std::int32_t s, std::span<std::uint8_t> r) override {
        return kanal_.DLNEX_ConvGetSWRevision(s, r);
    }
    std::int32_t DLNEX_ConvClearParameterList() override {
        return kanal_.DLNEX_ConvClearParameterList();
    }
    std::int32_t DLNEX_ConvAddParameterDescription(std::span<const std::uint8_t> p,
                                                   std::int32_t n) override {
        return kanal_.DLNEX_ConvAddParameterDescription(p, n);
    }
    std::int32_t DLNEX_ConvStartFirmwareDownload(std::span<const std::uint8_t> p) override {
        // The path is copied because the span only refers to the caller's bytes.
        aufrufe.push_back({"StartFirmware", std::string(p.begin(), p.end()), 0});
        if (durchreichen) return kanal_.DLNEX_ConvStartFirmwareDownload(p);
        return startErgebnis;
    }
    std::int32_t DLNEX_ConvGetFirmwareDownloadProgress(std::uint8_t& prozent) override {
        // Noted here only when forwarding; Fortschritt notes the scripted poll itself, so each
        // poll appears once.
        if (durchreichen) {
            aufrufe.push_back({"FirmwareProgress", "", 0});
            return kanal_.DLNEX_ConvGetFirmwareDownloadProgress(prozent);
        }
        return Fortschritt("FirmwareProgress", prozent);
    }
    std::int32_t DLNEX_ConvStartBlockDownloadFile(std::span<const std::uint8_t> p,
                                                  std::int32_t n) override {
        aufrufe.push_back({"StartBlock", std::string(p.begin(), p.end()), n});
        if (durchreichen) return kanal_.DLNEX_ConvStartBlockDownloadFile(p, n);
        return startErgebnis;
    }
    std::int32_t DLNEX_ConvGetBlockDownloadProgress(std::uint8_t& prozent) override {
        if (durchreichen) {
            aufrufe.push_back({"BlockProgress", "", 0});
            return kanal_.DLNEX_ConvGetBlockDownloadProgress(prozent);
        }
        return Fortschritt("BlockProgress", prozent);
    }
    // Only the first argument is noted. The scripted answer is always 0, so `startErgebnis` cannot
    // make a build fail.
    std::int32_t DLNEX_ConvBuildBlockDownloadBinary(std::span<const std::uint8_t> f,
                                                    std::span<const std::uint8_t> n) override {
        aufrufe.push_back({"Build", std::string(f.begin(), f.end()), 0});
        if (durchreichen) return kanal_.DLNEX_ConvBuildBlockDownloadBinary(f, n);
        return 0;
    }

    int Anzahl(const std::string& name) const {
        return static_cast<int>(std::count_if(aufrufe.begin(), aufrufe.end(),
                                              [&](const auto& a) { return a.name == name; }));
    }

    // Switches the starts, progress polls and build together.
    bool durchreichen = false;
    // Answer to both kinds of start while the script is in use.
    std::int32_t startErgebnis = 0;
    // What the polls answer in turn (percent, result); the last one repeats.
    std::deque<std::pair<std::uint8_t, std::int32_t>> fortschritte{{0, 0}, {40, 0}, {100, 0}};
    std::vector<Bibliotheksaufruf> aufrufe;

private:
    // Answers one poll from the queue that firmware and block polls share. With the default
    // script, successive polls give 0, 40, 100 and then 100 again, each with result 0. The queue
    // must hold at least one entry, since front() on an empty one is undefined. The percentage is
    // set even when the result is an error.
    std::int32_t Fortschritt(const char* name, std::uint8_t& prozent) {
        aufrufe.push_back({name, "", 0});
        // Taken as a copy, because pop_front destroys the entry.
        const auto [p, e] = fortschritte.front();
        if (fortschritte.size() > 1) fortschritte.pop_front();
        prozent = p;
        return e;
    }
    platform::vendor::DlnexLibrary& kanal_;
};

// How the program reaches the controller. Verbinden checks that the program really chose this way.
enum class Weg { Kabel, Bibliothek };

class DravlonRig : public VirtualLoop {
public:
    // The application is built in the body, after the install tree has been copied to the
    // temporary home and the screen size set.
    DravlonRig(sim::Family familie, int typ, Weg weg)
        : familie_(familie), weg_(weg), maschine(loop, platform::LineModel{}, familie, typ) {
        if (weg == Weg::Kabel) sim::AskForNoRoute(M());
        testsupport::InstallationsbaumKopieren(home, testsupport::kAusgelieferterBaum);
        app.SetScreenSize(15360, 11520);
        anwendung = std::make_unique<shell::Anwendung>(
            app, platform::HostEnv(home.path()), bibliothek, qtrv, shell::Hashkosten::Minimal());
        firmware::FirmwareFensterRegistrieren(*anwendung);
    }

    shell::Anwendung& A() { return *anwendung; }
    state::Programm& P() { return anwendung->P(); }
    sim::Machine& M() { return maschine.maschine; }
    shell::frmService& Haupt() { return A().Fenster<shell::frmService>(); }
    std::string T(int i, int g) {
        return P().texte.Texte[static_cast<std::size_t>(i)][static_cast<std::size_t>(g)];
    }
    // The window under test as its common base, so choosing, starting and acknowledging are
    // written once for both controller families.
    firmware::Modulladefenster& F() {
        if (familie_ == sim::Family::Dravlon) return D();
        return A().Fenster<firmware::STM32_Kompakt_SoftwareUpdate>();
    }
    // The concrete type is needed for the two buttons that choose between `Bedienteil` and
    // `Leistungsmodul`.
    firmware::dravlonSoftwaredownload& D() {
        return A().Fenster<firmware::dravlonSoftwaredownload>();
    }

    // Starts the program and connects by a click. The assertions leave only this function when
    // they fail, so the calling test runs on unless it checks for a fatal failure.
    void Verbinden() {
        A().Start();
        ASSERT_TRUE(Haupt().Visible());
        // The order matters: the channel gets the rig's ports, the machine is plugged into port 1,
        // and only then is port 1 selected.
        Haupt().Kanal().SeriellSetzen(ports);
        ports.Anschliessen(1, maschine.WerkzeugEnde());
        ASSERT_EQ(ports.SetCommPort(1), 0);
        Haupt().VScroll.SetValue(familie_ == sim::Family::Dravlon ? 3 : 4);
        Haupt().DisplayComputer[0].ClickByUser();
        // Also waits for an empty mailbox, so no command is still pending when the log is cleared.
        loop.WaitUntil([this] { return P().verbindung.Online == 1 && P().postfach.Kommando == 0; });
        ASSERT_EQ(P().verbindung.Online, 1);
        // Guards against a test for one way silently running over the other.
        ASSERT_EQ(state::Gesetzt(P().verbindung.CanAktiv), weg_ == Weg::Bibliothek);
        // Request positions and counts from the methods below start after the connection traffic.
        M().ClearLogs();
    }

    fs::path Maschinendaten() { return A().HostPfad(P().pfade.MaschinendatenPfad); }
    // Takes one folder name per level; an empty list writes directly into the machine-data folder.
    // Missing folders are created, and the full path is returned.
    fs::path Schreiben(const std::vector<std::string>& ordner, const std::string& name,
                       const Bytes& inhalt) {
        fs::path pfad = Maschinendaten();
        for (const std::string& o : ordner) pfad /= o;
        fs::create_directories(pfad);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(platform::WriteFileAtomic(pfad / name, inhalt).ok());
        return pfad / name;
    }
    // Opens the window (as the menu does, but without its modal wait) and chooses the file.
    void Waehlen(const std::string& datei, bool bedienteil = false) {
        F().Show();
        if (familie_ == sim::Family::Dravlon) {
            (bedienteil ? D().Bedienteil : D().Leistungsmodul).ClickByUser();
        }
        const int i = F().UpdateFile.FindItem(datei);
        // A negative index means the file is not in the list; the message then names it.
        ASSERT_GE(i, 0) << datei;
        F().UpdateFile.ClickItem(i);
        ASSERT_TRUE(F().start.Enabled());
    }
    // The message panel's OK is pressed whenever it waits.
    void MeldungenQuittieren() {
        // The action registers the watch again as its last step, so one call also covers later
        // messages. The caption is stored before the click that dismisses the message.
        loop.When([this] { return F().Meldungsrahmen.Visible() && F().MeldungOkButton.Visible(); },
                  [this] {
                      meldungen.push_back(F().Meldungsfenster.Caption());
                      F().MeldungOkButton.ClickByUser();
                      MeldungenQuittieren();
                  });
    }
    // The block addresses the machine heard with this command, in order (0xAAAA: an end block).
    std::vector<int> Blockadressen(int befehl) const {
        std::vector<int> a;
        for (const auto& r : maschine.maschine.Requests()) {
            // Low byte first: 0x7F, 0x07 gives 0x077F = 1919. Requests with fewer than two data
            // bytes carry no address and are skipped.
            if (r.command == befehl && r.data.size() >= 2) a.push_back(r.data[0] | r.data[1] << 8);
        }
        return a;
    }
    // Position of the first request with this command and (for 3) this mode value; -1: none.
    int ErsteAnfrage(int befehl, int wert = -1) const {
        const auto& r = maschine.maschine.Requests();
        for (std::size_t i = 0; i < r.size(); ++i) {
            if (r[i].command != befehl) continue;
            // The mode value is the third data byte. With the default of -1 the command alone
            // decides, and shorter requests count too.
            if (wert >= 0 && (r[i].data.size() < 3 || r[i].data[2] != wert)) continue;
            return static_cast<int>(i);
        }
        return -1;
    }
    // Keeps overwriting the position until the log ends, and gives -1 without a match. Compared
    // with ErsteAnfrage it shows whether one step came wholly before another.
    int LetzteAnfrage(int befehl, int wert) const {
        const auto& r = maschine.maschine.Requests();
        int letzte = -1;
        for (std::size_t i = 0; i < r.size(); ++i) {
            if (r[i].command == befehl && r[i].data.size() >= 3 && r[i].data[2] == wert)
                letzte = static_cast<int>(i);
        }
        return letzte;
    }
    int Modusanfragen(int wert) const {
        const auto& r = maschine.maschine.Requests();
        return static_cast<int>(std::count_if(r.begin(), r.end(), [wert](const auto& q) {
            return q.command == 3 && q.data.size() >= 3 && q.data[2] == wert;
        }));
    }
    // Reads the simulated node's memory from a block number, 64 bytes each: block 88 starts at
    // byte 0x1600.
    Bytes Flash(std::uint8_t modus, std::uint32_t block, std::size_t laenge) {
        return sim::NodeFlash(M(), 1, modus).Read(block * 64, laenge);
    }
    std::string Panel(const char* k) { return F().StatusBar1.Panel(k).Text(); }
    bool Ausgabe(const std::string& text) {
        return F().Outputwindow.Text().find(text) != std::string::npos;
    }
    // Adds a fault to those already waiting, so several calls can build up a sequence. The address
    // is cut to 16 bits, the width a block carries.
    void Fehler(sim::BlockFaultKind art, int adresse, int mal = 1) {
        sim::BlockFault f;
        f.kind = art;
        f.address = static_cast<std::uint16_t>(adresse);
        f.times = mal;
        M().State().blocks.faults.push_back(f);
    }
    // Builds the expected report text, call number before result. The numbers go through the
    // program's own formatting helper, so they are written the way it writes them.
    std::string Bericht(int aufruf, int ergebnis) {
        std::string b = "AufrufNr/canretval:";
        comm::ZahlAnhaengen(b, aufruf);
        b += "/";
        comm::ZahlAnhaengen(b, ergebnis);
        return b;
    }

    std::vector<std::string> meldungen;  // the acknowledged messages, in order
    sim::Family familie_;
    Weg weg_;
    // Declared before the members that use its path, and therefore removed after them.
    TempFolder home;
    ui::App app{loop};
    testsupport::Simulierte maschine;
    testsupport::Portfeld ports;
    // The port number is ignored: whichever port is opened, the library gets the end that
    // Verbinden also plugs into port 1.
    platform::vendor::DlnexStandIn kanal{
        [this](int) -> std::shared_ptr<platform::ByteEndpoint> { return maschine.WerkzeugEnde(); },
        clock, platform::HostEnv(home.path())};
    // Wraps `kanal`, so it must be declared after it.
    AufzeichnendeBibliothek bibliothek{kanal};
    // Has no far end on any port, so the machine can only be reached through the cable or the
    // other library.
    platform::vendor::QtrvStandIn qtrv{
        [](int) -> std::shared_ptr<platform::ByteEndpoint> { return nullptr; }};
    // Declared last so that it is destroyed first, while the libraries, ports and machine it uses
    // still exist.
    std::unique_ptr<shell::Anwendung> anwendung;
};

}  // namespace dravlontest
