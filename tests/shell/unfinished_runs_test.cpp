// Writes the line cuts, against the simulated machine on the virtual clock: one table of the
// windows that write into the machine piece by piece, each cut at a chosen step (the first
// piece, one in the middle, the last). For each: what the machine then holds (from the
// simulator's state), what the technician is told (a notice that stays until its OK, before
// the lost-link message), and what the next opening of the editor or the next connect says.
// A run of the same kind that completes ends the telling.
#include "shell/unfinished_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "comm/command_codes.h"
#include "firmware/firmware_windows.h"
#include "firmware/image/intel_hex_conversion.h"
#include "firmware/standard/frm_software_update.h"
#include "parameter/frm_m_kopf_stm32_parameter_auswahl.h"
#include "parameter/frm_m_kopf_stm32_parameter_modul.h"
#include "parameter/parameter_windows.h"
#include "platform/host_files.h"
#include "sim/block_checks.h"
#include "sim/block_commands.h"
#include "state/programm.h"
#include "tests/support/case_names.h"
#include "tests/support/program_rig.h"
#include "tools/make-firmware-samples/firmware_samples.h"

namespace {

namespace fs = std::filesystem;
using parameter::M_KopfSTM32_Parameter_Auswahl;
using parameter::M_KopfSTM32_Parameter_Modul;
using state::kWahr;

void ParameterUndFirmwareRegistrieren(shell::Anwendung& a) {
    parameter::ParameterFensterRegistrieren(a);
    firmware::FirmwareFensterRegistrieren(a);
}

class SchnittRig;

// A window that writes piece by piece, as the table drives it.
struct Schreibfenster {
    const char* name;
    sim::Family familie;
    int typ;
    bool kopfgruss;  // the STM32 head greets with 1 on the serial route
    // Opens the window and makes it ready to write; the cut is armed after it.
    void (*vorbereiten)(SchnittRig&);
    // Pulls the cable as piece `k` arrives.
    void (*schneiden)(SchnittRig&, int k);
    // The click that starts the write.
    void (*schreiben)(SchnittRig&);
    // The pieces the machine holds, from the simulator's state.
    int (*angekommen)(SchnittRig&);
    // The next opening (an editor) or nothing (a download: the connect says it).
    void (*wiederOeffnen)(SchnittRig&);
    int teile;
    bool editor;
};

struct Schnittfall {
    const Schreibfenster* fenster;
    int k;                        // the piece the line is cut at
    int folgeIndex, folgeGruppe;  // what the notice says the machine holds
};

void PrintTo(const Schnittfall& f, std::ostream* os) {
    *os << f.fenster->name << " cut at piece " << f.k;
}

class SchnittRig : public testsupport::ProgrammRig {
public:
    explicit SchnittRig(const Schreibfenster& f)
        : ProgrammRig(f.familie, f.typ, ParameterUndFirmwareRegistrieren,
                      testsupport::Leitungen::BeideBibliotheken) {}

    void Verbinden(const Schreibfenster& f) {
        if (f.kopfgruss)
            KopfSeriellVerbinden();
        else
            SeriellVerbinden();
    }
    // The computer picture again once the cable is back, as the technician does.
    void NeuVerbinden() {
        M().PlugCable();
        Haupt().DisplayComputer[0].ClickByUser();
        loop.WaitUntil([this] { return P().verbindung.Online == 1 && P().postfach.Kommando == 0; });
        loop.WaitFor(3000);
    }

    // --- the STM32 head editor: five pieces, one changed byte in each ---
    M_KopfSTM32_Parameter_Modul& Kopfeditor() { return A().Fenster<M_KopfSTM32_Parameter_Modul>(); }
    static constexpr int kGeaendert[] = {10, 70, 130, 200, 258};
    void KopfeditorOeffnen() {
        auto& wahl = A().Fenster<M_KopfSTM32_Parameter_Auswahl>();
        wahl.Show();
        int eintrag = -1;
        for (int i = 0; i < wahl.Modultyp.ListCount(); ++i)
            if (P().auswahl.ModulTypZuordnung[static_cast<std::size_t>(i)] == 1) eintrag = i;
        ASSERT_GE(eintrag, 0);
        wahl.Modultyp.SelectItemByUser(eintrag);
        wahl.ok.ClickByUser();
        loop.WaitUntil([this] { return !Kopfeditor().VorgangLaeuft; });
    }
    platform::Bytes kopfblockVorher;

    // --- the standard head's download ---
    firmware::frmSoftwareUpdate& Download() { return A().Fenster<firmware::frmSoftwareUpdate>(); }
    static constexpr int kErsterBlock = 0x1600 / 64;
    void DownloadWaehlen() {
        const std::string quelle =
            firmware_samples::SampleSource(firmware::ImageKind::HeadPic, 0xDF);
        const firmware::Konvertierung k = firmware::IntelHexKonvertieren(
            firmware::ImageKind::HeadPic, platform::Bytes(quelle.begin(), quelle.end()));
        ASSERT_TRUE(k.ok);
        const fs::path ordner = fs::path(A().HostPfad(P().pfade.MaschinendatenPfad)) /
                                "Modul_PIC18" / "tv260_470" / "firmware";
        fs::create_directories(ordner);
        ASSERT_TRUE(platform::WriteFileAtomic(ordner / "kopf.PIC", k.abbild).ok());
        Download().Show();
        Download().Maschinentyp.SelectItemByUser(0);
        const int i = Download().UpdateFile.FindItem("kopf.PIC");
        ASSERT_GE(i, 0);
        Download().UpdateFile.ClickItem(i);
    }
};

const Schreibfenster kKopfeditor{
    "STM32 head editor",
    sim::Family::Stm32Head,
    150,
    true,
    [](SchnittRig& r) {
        r.KopfeditorOeffnen();
        r.kopfblockVorher = r.M().Module(1).Read16(0, 264);
        for (int z : SchnittRig::kGeaendert)
            ++r.P().abbilder.ParameterWerte[static_cast<std::size_t>(z)][1];
    },
    [](SchnittRig& r, int k) { r.M().PullCableAtRequest(k, comm::KommandoSchreiben16Anfrage); },
    [](SchnittRig& r) { r.Kopfeditor().WriteMaschine.ClickByUser(); },
    [](SchnittRig& r) {
        const platform::Bytes jetzt = r.M().Module(1).Read16(0, 264);
        return static_cast<int>(std::ranges::count_if(SchnittRig::kGeaendert, [&](int z) {
            const std::size_t i = static_cast<std::size_t>(z);
            return jetzt[i] != r.kopfblockVorher[i];
        }));
    },
    [](SchnittRig& r) { r.KopfeditorOeffnen(); },
    5,
    true,
};

// The image's blocks from 0x1600 to 0x1E000, 64 bytes each, then the end block.
constexpr int kDownloadBloecke = (0x1E000 - 0x1600) / 64;

const Schreibfenster kKopfdownload{
    "standard head download",
    sim::Family::Standard,
    0,
    false,
    [](SchnittRig& r) { r.DownloadWaehlen(); },
    [](SchnittRig& r, int k) {
        sim::ArmBlockFault(r.M(), sim::BlockFault{sim::BlockFaultKind::PullCable,
                                                  static_cast<std::uint16_t>(
                                                      SchnittRig::kErsterBlock + k - 1),
                                                  1});
    },
    [](SchnittRig& r) { r.Download().start.ClickByUser(); },
    [](SchnittRig& r) {
        const auto& taken = r.M().State().bootLoader.Taken();
        return static_cast<int>(taken.size());
    },
    [](SchnittRig&) {},
    kDownloadBloecke,
    false,
};

const Schnittfall kSchnittfaelle[] = {
    {&kKopfeditor, 1, 68, 1},
    {&kKopfeditor, 3, 68, 1},
    {&kKopfeditor, 5, 69, 1},  // the last piece: it may have arrived
    {&kKopfdownload, 1, 52, 7},
    {&kKopfdownload, kDownloadBloecke / 2, 52, 7},
};

class CutRunTest : public ::testing::TestWithParam<Schnittfall>, public SchnittRig {
protected:
    CutRunTest() : SchnittRig(*GetParam().fenster) {}
    const Schreibfenster& F() const { return *GetParam().fenster; }

    // "Teil k/n" of an editor, "Block k/n" of a download.
    std::string Zaehler(int k) {
        return (F().editor ? T(66, 1) : T(7, 7)) + " " + std::to_string(k) + "/" +
               std::to_string(F().teile);
    }
    bool IstSchnittmeldung(const std::string& text, int k) {
        const Schnittfall& fall = GetParam();
        return text.starts_with(T(37, 1) + "\n") && text.find(Zaehler(k)) != std::string::npos &&
               text.ends_with("\n" + T(fall.folgeIndex, fall.folgeGruppe));
    }
};

TEST_P(CutRunTest, TheCutIsToldBeforeTheLostLinkAndAgainUntilARunCompletes) {
    const Schnittfall& fall = GetParam();
    ASSERT_NO_FATAL_FAILURE(Verbinden(F()));
    MeldungenQuittieren();
    ASSERT_NO_FATAL_FAILURE(F().vorbereiten(*this));
    gezeigteMeldungen.clear();
    F().schneiden(*this, fall.k);
    F().schreiben(*this);
    loop.WaitFor(15000);

    // The machine holds the pieces before the cut, and not the rest.
    EXPECT_EQ(F().angekommen(*this), fall.k - 1);
    EXPECT_NE(P().verbindung.Online, 1);
    // Told first, in a notice of its own; the lost-link message came after it.
    ASSERT_GE(gezeigteMeldungen.size(), 2u);
    EXPECT_TRUE(IstSchnittmeldung(gezeigteMeldungen[0], fall.k)) << gezeigteMeldungen[0];
    EXPECT_EQ(gezeigteMeldungen[1], T(37, 1));
    for (const std::string& m : gezeigteMeldungen) {
        EXPECT_NE(m, T(21, 6));
        EXPECT_NE(m, T(10, 7));
    }

    // The next connect (a download) or the next opening (an editor) says it again first.
    gezeigteMeldungen.clear();
    ASSERT_NO_FATAL_FAILURE(NeuVerbinden());
    if (F().editor) {
        EXPECT_TRUE(gezeigteMeldungen.empty());
        ASSERT_NO_FATAL_FAILURE(F().wiederOeffnen(*this));
        ASSERT_FALSE(gezeigteMeldungen.empty());
        EXPECT_TRUE(IstSchnittmeldung(gezeigteMeldungen[0], fall.k)) << gezeigteMeldungen[0];
        // The block read back is not reported as read well.
        EXPECT_EQ(Kopfeditor().Statuszeile.Caption(), T(fall.folgeIndex, fall.folgeGruppe));
        EXPECT_NE(Kopfeditor().Statuszeile.BackColor(), M_KopfSTM32_Parameter_Modul::kHellgruen);
        // A write that completes ends it: the next opening reads on green and says nothing.
        for (int z : SchnittRig::kGeaendert)
            ++P().abbilder.ParameterWerte[static_cast<std::size_t>(z)][1];
        Kopfeditor().WriteMaschine.ClickByUser();
        EXPECT_EQ(Kopfeditor().Statuszeile.Caption(), T(21, 6));
        Kopfeditor().Abbruch.ClickByUser();
        gezeigteMeldungen.clear();
        ASSERT_NO_FATAL_FAILURE(F().wiederOeffnen(*this));
        EXPECT_TRUE(gezeigteMeldungen.empty());
        EXPECT_EQ(Kopfeditor().Statuszeile.Caption(), T(18, 6));
    } else {
        ASSERT_FALSE(gezeigteMeldungen.empty());
        EXPECT_TRUE(IstSchnittmeldung(gezeigteMeldungen[0], fall.k)) << gezeigteMeldungen[0];
        // A download that completes ends it: the next connect says nothing.
        M().State().blocks.faults.clear();
        ASSERT_NO_FATAL_FAILURE(DownloadWaehlen());
        Download().start.ClickByUser();
        EXPECT_EQ(Download().StatusBar1.Panel("Spalte1").Text(), T(10, 7));
        EXPECT_TRUE(M().State().bootLoader.Flash(sim::FlashTarget::Head).EndBlockTaken());
        Download().Fertig.ClickByUser();
        Haupt().DisplayComputer[0].ClickByUser();  // a clean disconnect
        loop.WaitFor(2000);
        gezeigteMeldungen.clear();
        ASSERT_NO_FATAL_FAILURE(NeuVerbinden());
        for (const std::string& m : gezeigteMeldungen)
            EXPECT_FALSE(m.starts_with(T(37, 1) + "\n")) << m;
    }
}

INSTANTIATE_TEST_SUITE_P(Cuts, CutRunTest, ::testing::ValuesIn(kSchnittfaelle),
                         testsupport::FallName());

}  // namespace
