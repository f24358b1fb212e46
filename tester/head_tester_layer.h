#pragma once
// The layer every STM32 head tester stands on (the generic head-module tester and the model
// testers T350K, T24KL, T470K): the head's blocks and type range as a table, the equipment block
// read through the mailbox, the requests (the head's blocks with the 16-bit read, module values
// with two-byte 8-bit reads), the send rule of a queued output and the stop.
//
// Send rule: an output write for node 1 is a head address, written [0, 0] there; for any other
// node it is [0, low byte of the code] at address 2 of the node, code 0 included (a module
// output whose off code is 0). A click that takes several writes, also to different nodes,
// stays one queue entry (one per output, the core's rule); the layer keeps its writes and sends
// them in order, one per idle pass, before the next entry.
//
// The one head entry: every run opens, and the stop ends, with [0, 0] at the head's all-off
// address (node 1). The stop writes it whenever the machine is online (also in normal
// operation) and leaves test mode with 230 only when the machine was in it. The mirrored queue
// fields (TesterKommando .. TesterKommando4 with their nodes) follow every change.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tester/tester_core.h"

namespace tester {

// The head's blocks of a model line and the types its tester accepts.
struct Kopfbloecke {
    std::int16_t ersterTyp = 0;
    std::int16_t letzterTyp = 0;
    std::int32_t analogblock = 0;
    int analogAnzahl = 26;
    std::int32_t digitalblock = 0;
    int digitalAnzahl = 0;
    std::int32_t ausstattung = 0;  // 40 bytes: presence bits and output states
    std::int32_t allesAus = 0;     // [0, 0] here switches every output off
};
inline constexpr int kKopfAusstattungsbytes = 40;
inline constexpr std::uint8_t kKopfModul = 1;
inline constexpr std::int32_t kModulSchaltadresse = 2;  // [0, code] switches a module output

// One write of an output (see the send rule above).
struct Kopfschreibung {
    std::uint8_t modul = 0;
    std::int16_t code = 0;
    bool operator==(const Kopfschreibung&) const = default;
};

class Kopftesterfenster : public Testerfenster {
public:
    Kopftesterfenster(ui::App& app, shell::Anwendung& anwendung, std::string name,
                      const Kopfbloecke& bloecke);

    // The system's names of the core's flags.
    state::VbBool& AufbauFertig = MaskeAufgebaut;
    state::VbBool& KlickSperre = OptionenSperren;
    state::VbBool KommandoWartet = state::kFalsch;

    ui::ControlArray<ui::Frame> ThreeOption{*this, "ThreeOption"};
    ui::Label Status{*this, "Status"};

    const Kopfbloecke& Bloecke() const { return bloecke_; }

    virtual void OptionEin_Click(int k) = 0;
    virtual void OptionAus_Click(int k) = 0;
    virtual void Heben_Click(int k) = 0;
    virtual void Halt_Click(int k) = 0;
    virtual void Senken_Click(int k) = 0;
    virtual void OneOptionButton_Click(int index) = 0;
    // The queue numbering of the all-off entry.
    static constexpr int kAllesAusAusgang = 99;

protected:
    // Sixteen drive frames and eight lift frames with their options, wired to the clicks.
    void Design() override;
    static constexpr int kKopfAntriebsrahmen = 16;
    static constexpr int kKopfHubrahmen = 8;
    static constexpr int kKopfAnalogZeilen = 52;
    static constexpr int kKopfDigitalZeilen = 27;
    static constexpr ui::Color kStatusGrau = 0xC0C0C0;
    // Thirteen output frames, six lifts and their main frames fit 98 % of the design height.
    static constexpr ui::Twips kKopfAntriebsrahmenHoehe = 330;
    static constexpr ui::Twips kKopfAlleAusHoehe = 350;
    static constexpr ui::Twips kKopfBeschriftungBreite = 3800;
    static constexpr ui::Twips kKopfHubBeschriftungBreite = 2600;
    // The drives' heading across the top, in 12-point Arial, centred; clicks locked while the
    // layout is built.
    void UeberschriftAufbauen();
    // The head module's tester stands its frames this far apart (twips); the models give their
    // own spacing (head_model_tables.h).
    static constexpr ui::Twips kKopfRahmenabstand = 80;
    // Drive frame `k` placed `abstand` below `top` at `links`, `breite` wide: its caption, its
    // on and off options (both unticked) at their columns. Gives the frame's bottom.
    ui::Twips AntriebsrahmenAufbauen(int k, ui::Twips links, ui::Twips top, ui::Twips breite,
                                     ui::Twips abstand);
    // Lays out lift frame k's label and buttons once their captions are set.
    void HubreiheEinpassen(int k);
    // The first main frame around the all-off option `option` and the drive frames down to
    // `unten`.
    void AntriebshauptrahmenAufbauen(const ui::Frame& option, ui::Twips unten);
    // The analog frame right of the first drive frame `h0`, its heading centred above it on the
    // line of the drives' heading, and the analog table built and labelled in it.
    ui::Frame& MesswertrahmenAufbauen(const ui::Frame& h0);
    // The digital frame below the analog frame `f0` down to Abbruch, with the digital table
    // built, no higher than its rows, and labelled.
    ui::FlexGrid& DigitalrahmenAufbauen(const ui::Frame& f0);
    // "Wait" in the status line while a click's writes are on their way.
    void StatusZeigen();
    // Unticks a slot: its mark and value cells emptied.
    void Entkreuzen(int slot);
    // The connected type is one of this tester's (the offline test mode asks no type).
    bool TypPasst() const;
    bool TypOderOffline() const;
    // The 40 bytes of the equipment block into KopfDatenblock, waited for; false when the read
    // did not go through (the block then holds what it held).
    bool AusstattungsblockLesen();
    // `anzahl` bytes at `adresse` of `modul` into KopfDatenblock (a 16-bit read), through the
    // seam: after the mailbox is free and only while the window's run is still the one that
    // started, the line held from the post until the answer is taken. False when the read did
    // not go through or the window closed meanwhile.
    bool KopfblockLesen(std::uint8_t modul, std::int32_t adresse, int anzahl);
    // A click's writes as the entry of output `ausgang`; nothing for an empty list.
    void Schalten(int ausgang, const std::vector<Kopfschreibung>& kette);
    // Posts the next write: the rest of the chain under way, else the first of the next entry.
    bool NaechsteSchreibungSenden();
    bool KetteOffen() const { return !folge_.empty(); }
    void KetteVerwerfen() { folge_.clear(); }
    static constexpr std::int32_t Anfragecode(std::uint8_t modul, std::int32_t adresse) {
        return static_cast<std::int32_t>(modul) << 16 | adresse;
    }

    int Hilfekontext() const override { return 550; }
    bool StoppAuchImNormalbetrieb() const override { return true; }
    std::vector<Ausgabecode> AlleAusCodes() const override;
    bool AnfrageVorbereitet() const override;
    void AnfrageVorbereiten(std::int32_t anfrage) override;
    void AnfrageVerwerfen() override;
    comm::Postergebnis AnfragePosten() override;
    comm::Postergebnis AusgabePosten(const Ausgabecode& a) override;
    comm::Postergebnis VerlassenPosten() override;
    std::uint8_t Ausgabeschritt() const override;
    std::uint8_t Ausgabeschrittende() const override;
    comm::Wartebedingung Ausgabewarten(bool verlassen) const override;
    void WarteschlangeGeaendert() override;
    bool AllesAusUndVerlassen() override;
    bool OffenerStoppBrauchtTestmodus() const override { return true; }

private:
    Kopfbloecke bloecke_;
    std::map<int, std::vector<Kopfschreibung>> ketten_;
    std::vector<Kopfschreibung> folge_;  // the rest of the chain being sent
};

}  // namespace tester
