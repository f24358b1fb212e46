#pragma once
// The protocol engine's surroundings without a test framework, for the engine tests and the
// benchmark: a serial component over an in-process byte channel, a small main window with the
// timers, status bar, labels and menus the engine drives, a recording message box, and a
// simulated machine on one end of a channel.
//
// Texts of the text table read "(index,group)", so a test sees which entry a panel shows.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "comm/engine.h"
#include "comm/engine_services.h"
#include "comm/main_window_timers.h"
#include "comm/serial_component.h"
#include "platform/byte_channel.h"
#include "sim/family.h"
#include "sim/machine.h"
#include "state/programm.h"
#include "tests/support/simulated_machine.h"
#include "ui/controls.h"
#include "ui/loop.h"

namespace enginetest {

using platform::Bytes;
using state::kFalsch;
using state::kWahr;

// A serial component whose "device" is one end of an in-process channel: closed, it answers as
// the platform's port does (8018 for I/O, 68 when no device is there to open).
class EndpunktBauteil final : public comm::SeriellesBauteil {
public:
    explicit EndpunktBauteil(std::shared_ptr<platform::ByteEndpoint> ende)
        : ende_(std::move(ende)) {}
    ~EndpunktBauteil() override { ende_->SetOnReceive({}); }
    EndpunktBauteil(const EndpunktBauteil&) = delete;
    EndpunktBauteil& operator=(const EndpunktBauteil&) = delete;

    bool geraetDa = true;  // false: opening fails with 68
    int port = 1;

    int LastError() const override { return fehler_; }
    int CommPort() const override { return port; }
    int SetCommPort(int nummer) override {
        if (offen_) return Fehler(platform::comm_error::kNotValidWhileOpen);
        if (nummer < platform::SerialPort::kFirstPort || nummer > platform::SerialPort::kLastPort)
            return Fehler(platform::comm_error::kInvalidPortNumber);
        port = nummer;
        return Fehler(0);
    }
    bool PortOpen() const override { return offen_; }
    int SetPortOpen(bool an) override {
        if (!an) {
            if (offen_) ++schliessungen;
            offen_ = false;
            ende_->DiscardInput();
            ende_->DiscardOutput();
            return Fehler(0);
        }
        if (offen_) return Fehler(platform::comm_error::kPortAlreadyOpen);
        if (!geraetDa) return Fehler(platform::comm_error::kDeviceUnavailable);
        offen_ = true;
        ende_->DiscardInput();
        return Fehler(0);
    }
    // A far end that hung up fails the count and the read once its bytes are taken, as the
    // platform's serial port does on a pseudo-terminal whose master closed.
    std::vector<std::uint8_t> Input() override {
        if (!offen_) return Fehler(platform::comm_error::kPortNotOpen), Bytes{};
        if (Aufgelegt()) return Fehler(platform::comm_error::kReadError), Bytes{};
        Fehler(0);
        return ende_->ReadAll();
    }
    int Output(std::span<const std::uint8_t> bytes) override {
        if (!offen_) return Fehler(platform::comm_error::kPortNotOpen);
        gesendet.emplace_back(bytes.begin(), bytes.end());
        ende_->Write(Bytes(bytes.begin(), bytes.end()));
        return Fehler(0);
    }
    int InBufferCount() override {
        if (!offen_) return Fehler(platform::comm_error::kPortNotOpen), 0;
        if (Aufgelegt()) return Fehler(platform::comm_error::kReadError), 0;
        Fehler(0);
        return static_cast<int>(ende_->Available());
    }
    int SetInBufferCount(int) override {
        if (!offen_) return Fehler(platform::comm_error::kPortNotOpen);
        ++eingangVerworfen;
        ende_->DiscardInput();
        return Fehler(0);
    }
    int OutBufferCount() override {
        if (!offen_) return Fehler(platform::comm_error::kPortNotOpen), 0;
        Fehler(0);
        return static_cast<int>(ende_->Pending());
    }
    int SetOutBufferCount(int) override {
        if (!offen_) return Fehler(platform::comm_error::kPortNotOpen);
        ende_->DiscardOutput();
        return Fehler(0);
    }

    // The endpoint tells of every arrival, also while a part of an answer waits.
    bool EingangMelden(std::function<void()> melden) override {
        if (!offen_) return false;
        melden_ = std::move(melden);
        ende_->SetOnReceive([this] {
            if (std::function<void()> m = std::exchange(melden_, {})) m();
        });
        return true;
    }

    std::vector<Bytes> gesendet;  // every frame written, in order
    int schliessungen = 0;        // closes of an open port
    int eingangVerworfen = 0;     // discards of the input of an open port

private:
    int Fehler(int nummer) { return fehler_ = nummer; }
    bool Aufgelegt() const { return ende_->HungUp() && ende_->Available() == 0; }
    std::shared_ptr<platform::ByteEndpoint> ende_;
    std::function<void()> melden_;
    bool offen_ = false;
    int fehler_ = 0;
};

// The main window as far as the engine uses it: real timers on the loop, the status bar with
// its keyed panels, the on/off label, the family label and scroll bar, the menus.
class Testhauptfenster final : public ui::Form, public comm::Hauptfensterdienste {
public:
    Testhauptfenster(ui::App& app, state::Programm& p) : Form(app, "frmService"), p_(p) {}

    ui::Timer Timer1{*this, "Timer1"};
    ui::Timer Timer2{*this, "Timer2"};
    ui::Timer Timer3{*this, "Timer3"};
    ui::Timer Timer4{*this, "Timer4"};
    ui::StatusBar sbrStatus{*this, "sbrStatus"};
    ui::Label Label_on_offline{*this, "Label_on_offline"};
    ui::Label Steuerung{*this, "Steuerung"};
    ui::VScrollBar VScroll{*this, "VScroll"};
    std::map<comm::Hauptmenue, std::unique_ptr<ui::Menu>> menues;

    comm::Bytekanal* kanal = nullptr;

    // What the engine asked of the window.
    int aufgebaut = 0;
    int neuAusgelegt = 0;
    int computerbild = 0;
    std::vector<std::string> symbole;
    int programmBeendet = 0;
    int seriennummerMenue = 0;
    int panelGeschrieben = 0;  // panel texts handed over, changed or not
    int menueGeschaltet = 0;   // menus enabled, disabled, shown or hidden, changed or not

    std::string Panel(const char* schluessel) const { return sbrStatus.Panel(schluessel).Text(); }
    ui::Menu& Menue(comm::Hauptmenue m) { return *menues.at(m); }

    // --- Fensterdienste ---
    std::int32_t PollIntervall() const override {
        return static_cast<std::int32_t>(Timer2.Interval());
    }
    void PollIntervallSetzen(std::int32_t ms) override { Timer2.SetInterval(ms); }
    void PollTaktNeuStarten() override {
        Timer2.SetEnabled(false);
        Timer2.SetEnabled(true);
    }
    void EingangLeeren() override { kanal->setComInBufferCount(0); }
    void FamilienLabelZeigen() override {
        Steuerung.SetCaption(
            p_.texte.SteuerungsNamen[static_cast<std::size_t>(p_.maschine.Steuerungsfamilie)]);
    }
    void FamilienLabelRahmenAnpassen() override {}
    void ServiceMenueFreigeben() override { Menue(comm::Hauptmenue::Service).SetEnabled(true); }
    void SeriennummerMenueZeigen() override { ++seriennummerMenue; }
    void TitelNeuAufbauen() override {}

    // --- Hauptfensterdienste ---
    void AntwortTimerSchalten(bool an) override { Timer1.SetEnabled(an); }
    void AntwortIntervallSetzen(std::int32_t ms) override { Timer1.SetInterval(ms); }
    void PollTaktAnhalten() override { Timer2.SetEnabled(false); }
    void ZyklusTimerSchalten(bool an) override { Timer3.SetEnabled(an); }
    void ZyklusIntervallSetzen(std::int32_t ms) override {
        if (Timer3.Interval() != ms) Timer3.SetInterval(ms);
    }
    std::int32_t ZyklusIntervall() const override {
        return static_cast<std::int32_t>(Timer3.Interval());
    }
    void ZyklusSofort() override { Timer3.FireNow(); }
    void PanelText(comm::Statuspanel panel, std::string_view text) override {
        ui::StatusPanel& p = sbrStatus.Panel(kSchluessel[static_cast<int>(panel)]);
        if (p.Text() != text) p.SetText(std::string(text));
        ++panelGeschrieben;
    }
    std::uint64_t StatusleisteStand() const override { return sbrStatus.Version(); }
    void ZustandText(std::string_view text) override {
        if (Label_on_offline.Caption() != text) Label_on_offline.SetCaption(std::string(text));
    }
    void ZustandFarbe(ui::Color farbe) override { Label_on_offline.SetForeColor(farbe); }
    void ZustandSchriftgroesse(double punkte) override { Label_on_offline.SetFontSize(punkte); }
    void FamilienLabelText(std::string_view text) override {
        if (Steuerung.Caption() != text) Steuerung.SetCaption(std::string(text));
    }
    void MenueFreigeben(comm::Hauptmenue m, bool an) override {
        Menue(m).SetEnabled(an);
        ++menueGeschaltet;
    }
    void MenueZeigen(comm::Hauptmenue m, bool an) override {
        Menue(m).SetVisible(an);
        ++menueGeschaltet;
    }
    std::uint64_t MenueStand() const override {
        std::uint64_t stand = 0;
        for (const auto& [m, menue] : menues) stand = std::max(stand, menue->Version());
        return stand;
    }
    void HauptfensterAufbauen() override { ++aufgebaut; }
    void FensterNeuAuslegen() override { ++neuAusgelegt; }
    void ComputerbildZeichnen() override { ++computerbild; }
    void FamilienwahlFreigeben(bool an) override { VScroll.SetEnabled(an); }
    int FamilienwahlPosition() const override { return VScroll.Value(); }
    void SymbolLaden(const std::string& pfad) override { symbole.push_back(pfad); }
    ui::Form& Formular() override { return *this; }
    void ProgrammBeenden() override { ++programmBeendet; }

    static constexpr const char* kSchluessel[] = {"Status", "Mode",        "StatB0",
                                                  "StatB1", "StatB2",      "StatB3",
                                                  "StatB4", "AnzKommWied", "Message"};

protected:
    void Design() override {
        sbrStatus.ClearPanels();
        for (const char* s : kSchluessel) sbrStatus.AddPanel(s);
        Timer1.SetInterval(comm::hauptfenstertakt::kAntwortWaechterMs);
        Timer1.SetEnabled(false);
        Timer2.SetInterval(comm::hauptfenstertakt::kPollTaktMs);
        Timer2.SetEnabled(false);
        Timer3.SetInterval(comm::hauptfenstertakt::kEngineZyklusMs);
        Timer3.SetEnabled(false);
        Timer4.SetInterval(comm::hauptfenstertakt::kSekundenMs);
        Timer4.SetEnabled(true);
        VScroll.SetMin(0);
        VScroll.SetMax(4);
        Label_on_offline.SetFontSize(12);
        if (menues.empty()) {
            const std::pair<comm::Hauptmenue, const char*> namen[] = {
                {comm::Hauptmenue::LoadSoftware, "mnuLoadSoftware"},
                {comm::Hauptmenue::Buskonfiguration, "mnuBuskonfiguration"},
                {comm::Hauptmenue::Busmon, "mnuBusmon"},
                {comm::Hauptmenue::displayedit, "mnudisplayedit"},
                {comm::Hauptmenue::LoadDisplaytexte, "mnuLoadDisplaytexte"},
                {comm::Hauptmenue::Service, "mnuService"},
                {comm::Hauptmenue::EraseEeprom, "mnuEraseEeprom"},
                {comm::Hauptmenue::Debug, "mnuDebug"}};
            for (const auto& [m, name] : namen) menues[m] = std::make_unique<ui::Menu>(*this, name);
        }
        for (auto& [m, menue] : menues) menue->SetEnabled(false);
        Menue(comm::Hauptmenue::Debug).SetVisible(false);
    }

private:
    state::Programm& p_;
};

// The message box: records each showing and waits on the loop as the real one does.
class Testmeldungen final : public comm::Meldungsdienste {
public:
    struct Anzeige {
        state::Knopfart knopf;
        state::Farbart farbe;
        std::string text;
        std::int64_t gezeigtMs = 0;
        std::int64_t endeMs = -1;
        bool durchBedingung = false;
    };

    explicit Testmeldungen(ui::Loop& loop) : loop_(loop) {}

    void AufOkWarten(state::Knopfart knopfArt, state::Farbart farbArt, const std::string& text,
                     const std::function<bool()>& ende) override {
        anzeigen.push_back({knopfArt, farbArt, text, loop_.clock().NowMs()});
        const std::size_t i = anzeigen.size() - 1;
        offen_ = true;
        bool durchBedingung = false;
        loop_.WaitUntil([&] {
            if (!offen_) return true;
            if (ende && ende()) return durchBedingung = true;
            return false;
        });
        offen_ = false;
        anzeigen[i].endeMs = loop_.clock().NowMs();
        anzeigen[i].durchBedingung = durchBedingung;
    }

    // No notice of the windows holds this box.
    bool HinweisHaeltDieBox() const override { return false; }
    // The engine alone runs no window that writes.
    void SchreiblaufGeschnitten() override {}

    bool Offen() const { return offen_; }
    void Schliessen() { offen_ = false; }

    std::vector<Anzeige> anzeigen;

private:
    ui::Loop& loop_;
    bool offen_ = false;
};

// Texts "(index,group)" for the entries the engine shows.
inline void TextePlatzhalter(state::Programm& p) {
    for (int i = 0; i <= 60; ++i)
        p.texte.Texte[static_cast<std::size_t>(i)][1] = "(" + std::to_string(i) + ",1)";
    p.texte.Texte[26][7] = "(26,7)";
    p.texte.SteuerungOfflineText = "automatisch";
    for (int f = 0; f < 7; ++f)
        p.texte.SteuerungsNamen[static_cast<std::size_t>(f)] = "Familie " + std::to_string(f);
}

// A simulated machine on one end of an in-process channel.
using testsupport::Simulierte;

// The main window's timers drive the engine as in the program: watchdog, poll tick, cycle and
// seconds counters.
inline void EngineTimerBinden(Testhauptfenster& f, comm::Protokollengine& engine) {
    f.Timer1.OnTimer = [&engine] { engine.AntwortTimeoutSetzen(); };
    f.Timer2.OnTimer = [&engine] { engine.PollTakt(); };
    f.Timer3.OnTimer = [&engine] { engine.KommunikationsZyklus(); };
    f.Timer4.OnTimer = [&engine] { engine.SekundenZaehlen(); };
}

}  // namespace enginetest
