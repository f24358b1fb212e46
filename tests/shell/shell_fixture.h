#pragma once
// A fresh program on the virtual clock: its own $ZORVIK_HOME with a copy of the repository's
// install tree, the maker libraries replaced by recorders that write into one call log (so the
// order across both libraries shows), and the cheapest password hashing.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/settings_store.h"
#include "platform/vendor/dlnex_library.h"
#include "platform/vendor/qtrv_library.h"
#include "shell/application.h"
#include "shell/frm_meldung.h"
#include "shell/frm_service.h"
#include "shell/settings_keys.h"
#include "state/programm.h"
#include "tests/platform/temp_folder.h"
#include "tests/support/install_tree.h"
#include "tests/support/unavailable_dlnex.h"
#include "tests/support/virtual_loop.h"
#include "ui/controls.h"

// Both libraries record their calls in one log; reads deliver the bytes a test queued.
struct Bibliotheksprotokoll {
    std::vector<std::string> aufrufe;
    std::deque<std::uint8_t> eingang;
    std::vector<std::uint8_t> gesendet;

    std::int32_t Lesen(std::uint8_t& byte) {
        if (eingang.empty()) return 1;
        byte = eingang.front();
        eingang.pop_front();
        return 0;
    }
};

class ProtokollDlnex final : public testsupport::FehlendeDlnex {
public:
    explicit ProtokollDlnex(Bibliotheksprotokoll& log) : log_(log) {}
    std::int32_t DLNEX_DllInit(std::span<const std::uint8_t>) override {
        return Note("DLNEX_DllInit");
    }
    std::int32_t DLNEX_DllDeInit() override { return Note("DLNEX_DllDeInit"); }
    std::int32_t DLNEX_ConvWriteData(std::int32_t n, std::span<const std::uint8_t> frame) override {
        log_.gesendet.assign(frame.begin(), frame.begin() + n + 1);
        return Note("DLNEX_ConvWriteData");
    }
    std::int32_t DLNEX_ConvReadData(std::uint8_t& byte) override { return log_.Lesen(byte); }
    std::int32_t DLNEX_ConvGetByteCount(std::int32_t& count) override {
        count = static_cast<std::int32_t>(log_.eingang.size());
        return 0;
    }

private:
    std::int32_t Note(const char* name) {
        log_.aufrufe.push_back(name);
        return 0;
    }
    Bibliotheksprotokoll& log_;
};

class ProtokollQtrv final : public platform::vendor::QtrvLibrary {
public:
    explicit ProtokollQtrv(Bibliotheksprotokoll& log) : log_(log) {}
    std::int32_t QTRV_Dll_Init(std::int32_t, std::span<const std::uint8_t>) override {
        return Note("QTRV_Dll_Init");
    }
    std::int32_t QTRV_Dll_DeInit() override { return Note("QTRV_Dll_DeInit"); }
    std::int32_t QTRV_Dll_ConvWriteData(std::int32_t n,
                                        std::span<const std::uint8_t> frame) override {
        log_.gesendet.assign(frame.begin(), frame.begin() + n + 1);
        return Note("QTRV_Dll_ConvWriteData");
    }
    std::int32_t QTRV_Dll_ConvReadData(std::uint8_t& byte) override { return log_.Lesen(byte); }
    std::int32_t QTRV_Dll_ConvGetByteCount(std::int32_t& count) override {
        count = static_cast<std::int32_t>(log_.eingang.size());
        return 0;
    }
    std::int32_t QTRV_Dll_ConvGetSWRevision(std::int32_t, std::span<std::uint8_t>) override {
        return 1;
    }
    std::int32_t QTRV_Dll_ClearParameterIndex() override { return 1; }
    std::int32_t QTRV_Dll_ExtendParameterIndex(std::span<const std::uint8_t>,
                                               std::int32_t) override {
        return 1;
    }

private:
    std::int32_t Note(const char* name) {
        log_.aufrufe.push_back(name);
        return 0;
    }
    Bibliotheksprotokoll& log_;
};

// A program of its own: its own home with a copy of an install tree (the repository's unless
// told otherwise), its own clock, loop, application and libraries. ShellTest is one as a
// fixture; a test that needs a fresh program per case, or two programs, makes more.
class EigenesProgramm : public VirtualLoop {
public:
    explicit EigenesProgramm(
        const std::filesystem::path& installationsbaum = testsupport::kAusgelieferterBaum,
        ui::Twips bildschirmBreite = 15360, ui::Twips bildschirmHoehe = 11520) {
        testsupport::InstallationsbaumKopieren(home, installationsbaum);
        app.SetScreenSize(bildschirmBreite, bildschirmHoehe);
    }

    shell::Anwendung& A() {
        if (!anwendung_) {
            anwendung_ = std::make_unique<shell::Anwendung>(
                app, platform::HostEnv(home.path()), dlnex, qtrv, shell::Hashkosten::Minimal());
        }
        return *anwendung_;
    }
    state::Programm& P() { return A().P(); }
    shell::frmService& Haupt() { return A().Fenster<shell::frmService>(); }
    shell::frmMeldung& Box() { return A().Fenster<shell::frmMeldung>(); }
    shell::Meldungen& Meldung() { return A().Meldung(); }

    std::filesystem::path Installationsbaum() const { return home.path() / "drive_c"; }
    // The install root on the host.
    std::filesystem::path Wurzel() const { return home.path() / "drive_c/Quorvell/Zorvik_Service"; }

    platform::SettingsStore Store() const {
        return platform::SettingsStore::ForHome(platform::HostEnv(home.path()));
    }
    std::string Einstellung(std::string_view schluessel) const {
        return Store().GetSetting(shell::einstellung::kAnwendung, shell::einstellung::kSektion,
                                  schluessel);
    }
    void EinstellungSetzen(std::string_view schluessel, std::string_view wert) const {
        (void)Store().SaveSetting(shell::einstellung::kAnwendung, shell::einstellung::kSektion,
                                  schluessel, wert);
    }

    // The box is on screen showing `text`.
    bool BoxZeigt(const std::string& text) {
        return A().Erstellt<shell::frmMeldung>() && Box().Visible() &&
               Box().Labelmeldung.Caption() == text;
    }
    // When the box shows `text`, run `tat` (as a person's action while the program waits).
    void Wenn(const std::string& text, std::function<void()> tat) {
        loop.When([this, text] { return BoxZeigt(text); }, std::move(tat));
    }

    // Starts the program; it must run on (no exit).
    void Starten() {
        A().Start();
        ASSERT_TRUE(Haupt().Visible());
    }

    TempFolder home;
    Bibliotheksprotokoll bibliotheken;
    ProtokollDlnex dlnex{bibliotheken};
    ProtokollQtrv qtrv{bibliotheken};
    ui::App app{loop};

private:
    std::unique_ptr<shell::Anwendung> anwendung_;
};

class ShellTest : public ::testing::Test, public EigenesProgramm {};
