#pragma once
// The bus monitor "Bus-Spy": a supervisor watches the module bus of the connected machine. The
// head CPU records the bus in a 720-byte ring of six-byte telegrams; the window fetches it as
// one snapshot after another through the bus-monitor reads (21, then the engine chains 22 and
// 23), shows each decoded for the family (busmon_decoding.h), appends the new bytes to the
// archive "C:\Quorvell\BusSpy.txt" (busmon_archive.h) and stops by itself on a checked trigger.
// Without a connection only the archive viewer works; offline it names modules from the
// address grid.
//
// A capture runs inside the click on Start or Single Start and yields only while it waits for
// a snapshot; a viewer runs inside the click on "Anzeige Archivdatei" and yields once a pass.
// Stop and closing end either at its next check. While the window is open a lost connection
// unloads nothing and shows nothing (BusSpyAktiv); the capture then waits for Stop.
//
// Decoded cells are written only where they change, and the redraw switch ("online
// Aktualisierung der Tabelle", read when a capture starts) holds the table's drawing while
// capturing. Printing ("Ausgabe Standarddrucker") scrolls the table to each 36-row block of the
// print range and asks for a picture of the window's client area (ui::PrintRequest).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/busmon_archive.h"
#include "diagnostics/busmon_decoding.h"
#include "ui/controls.h"

namespace shell {
class Anwendung;
}
namespace state {
struct Programm;
}

namespace diagnostics {

class BusSpy final : public ui::Form {
public:
    BusSpy(ui::App& app, shell::Anwendung& anwendung);

    ui::FlexGrid TabelleBusmon{*this, "TabelleBusmon"};
    ui::ControlArray<ui::Frame> Frame1{*this, "Frame1"};
    ui::ControlArray<ui::Label> LabelPointer{*this, "LabelPointer"};
    ui::ControlArray<ui::Label> Buspointer{*this, "Buspointer"};
    ui::ControlArray<ui::CheckBox> StopTrigger{*this, "StopTrigger"};
    ui::CommandButton Start{*this, "Start"};
    ui::CommandButton Singlestart{*this, "Singlestart"};
    ui::CommandButton Stopbutton{*this, "Stopbutton"};
    ui::CommandButton Exitbutton{*this, "Exitbutton"};
    ui::CommandButton Archiv{*this, "Archiv"};
    ui::CommandButton Minus{*this, "Minus"};
    ui::CommandButton Plus{*this, "Plus"};
    ui::ControlArray<ui::Frame> FrameArchiv{*this, "FrameArchiv"};
    ui::ControlArray<ui::Label> LabelArchiv{*this, "LabelArchiv"};
    ui::ControlArray<ui::Label> Archivlaenge{*this, "Archivlaenge"};
    ui::Frame FrameModuladresseArchivdatei{*this, "FrameModuladresseArchivdatei"};
    ui::FlexGrid MSFlexModuladresseArchivdatei{*this, "MSFlexModuladresseArchivdatei",
                                               &FrameModuladresseArchivdatei};
    ui::CommandButton Druck{*this, "Druck"};
    ui::ControlArray<ui::OptionButton> Seitenauswahl{*this, "Seitenauswahl"};
    ui::ControlArray<ui::TextBox> Druckseiten{*this, "Druckseiten"};
    ui::ControlArray<ui::Label> LabelSeiten{*this, "LabelSeiten"};
    ui::ControlArray<ui::Label> Label_bis{*this, "Label_bis"};
    ui::ControlArray<ui::TextBox> stop_value{*this, "stop_value"};

    // Ends the running capture or viewer and returns the window to idle.
    void Stopbutton_Click();
    void Start_Click();
    void Singlestart_Click();
    void Exitbutton_Click();
    void Archiv_Click();
    void Plus_Click();
    void Minus_Click();
    void Druck_Click();
    void LabelPointer_Click(int index);
    void Seitenauswahl_Click(int index);
    void Druckseiten_Change(int index);
    void MSFlexModuladresseArchivdatei_KeyPress(int& taste);

    // --- window state, for the tests ---
    int ZyklusZaehler() const { return zyklusZaehler_; }
    int UeberlaufZaehler() const { return ueberlaufZaehler_; }
    std::int32_t Zykluszeit() const { return zykluszeit_; }
    bool AufzeichnungLaeuft() const { return aufzeichnungLaeuft_; }
    bool ArchivAnzeigeLaeuft() const { return archivAnzeigeLaeuft_; }
    // Cell writes of the table since the window was created (a pass over unchanged data
    // writes none).
    long Zellschreibungen() const { return zellschreibungen_; }
    // The archive file on this computer; the second-library route's pair.
    std::string ArchivPfad() const;
    std::string QtrvPfad(int nummer) const;
    // Second-library route: the live view runs; its two cycle counters.
    bool QtrvAktiv() const { return qtrvAktiv_; }
    // BusmonPufferAlt: the raw copy of the snapshot; on the second-library route the class
    // code of each ring byte, which something outside the tool provides.
    std::array<std::uint8_t, kRingLaenge>& BusmonPufferAlt() { return pufferAlt_; }
    std::uint32_t qtrvZyklen1 = 0;
    std::uint32_t qtrvZyklen2 = 0;

protected:
    void Design() override;
    void OnActivate() override;
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override;
    void OnUnload(bool& cancel) override;

private:
    // frm_bus_spy.cpp
    void Auslegen();
    void Beginnen(bool einzeln);
    // The archive cannot be made or grown (a full disk, a folder that takes no file): said once
    // a capture, without a wait, and the capture goes on without records.
    void ArchivNichtSchreibbar();
    bool Online() const;
    void Kommando(std::uint8_t code);
    void PollTick(std::int64_t ms);

    // frm_bus_spy_capture.cpp: the capture routine chosen by family and route.
    Busmonregel Regel() const;
    Busmonumfeld Umfeld() const;
    void TabelleEinrichten();
    void Auswertung();
    bool SnapshotAuswerten();  // true: the capture ended
    void Ankunft();
    void ZeilenSchreiben(const std::array<std::uint8_t, kRingLaenge>& anzeige,
                         const Ringzellen& zellen, int anzahl);
    void Zelle(int zeile, int spalte, const std::string& text);
    void Hintergrund(int zeile, int spalte, std::optional<ui::Color> farbe);
    void ZuMarkeRollen(bool ausSchleife);

    // frm_bus_spy_qtrv.cpp: the second-library route.
    bool QtrvRoute() const;
    void QtrvBeginnen(bool einzeln);
    void QtrvAuslegen();
    void QtrvAnzeige();
    void QtrvArchivAnzeige();
    void QtrvSeiteZeigen();
    void QtrvByteZeigen(int zeile, long position, std::uint8_t wert, int klasse, bool archiv);
    void QtrvBlaettern(int richtung);
    bool QtrvPaarLeeren();

    // frm_bus_spy_archive.cpp: the viewer.
    void ArchivAnzeigen();
    void SatzZeigen();
    void Schritt(int richtung);
    // No archive (missing, too short, no header): deleted, said, back to idle.
    void KeineArchivdatei();
    // An archive there that cannot be read: kept, said, back to idle.
    void ArchivUnlesbar();

    shell::Anwendung& anwendung_;
    state::Programm& p_;
    Busmonarchiv archiv_;

    bool fensterAufgebaut_ = false;
    bool stopAnforderung_ = false;
    bool exitAnforderung_ = false;
    bool snapshotAnstehend_ = false;
    bool folgeSnapshot_ = false;
    bool ueberlaufErkannt_ = false;
    bool busSpyTrigger_ = false;
    bool aufzeichnungLaeuft_ = false;
    bool archivAnzeigeLaeuft_ = false;
    bool archivfehlerGemeldet_ = false;
    bool druckseitenSperre_ = false;
    int snapshotEnde_ = 0;
    int snapshotEndeVorher_ = 0;
    int archivEnde_ = kKeinArchivEnde;
    int zyklusZaehler_ = 0;
    int ueberlaufZaehler_ = 0;
    std::int32_t zykluszeit_ = 0;
    std::int64_t vorigeAnkunft_ = 0;
    std::array<std::uint8_t, kRingLaenge> pufferAlt_{};
    Markenstand marken_;

    // Viewer state.
    std::optional<Archivinhalt> inhalt_;
    std::int64_t lesePosition_ = 0;
    int satzNummer_ = 0;
    std::uint8_t satzFlag_ = 0;
    bool anzeigeErneuern_ = false;
    bool sucheVorwaerts_ = false;
    bool sucheRueckwaerts_ = false;
    bool ersterSuchschritt_ = false;

    // Second-library route.
    bool qtrvAktiv_ = false;
    Bytedatei qtrvBytes_, qtrvKlassen_;  // the pair while the viewer shows it
    std::vector<std::uint8_t> qtrvGezeichnet_;  // what the live view drew last

    long zellschreibungen_ = 0;
};

}  // namespace diagnostics
