// The real program behind the Qt view (offscreen): the head CPU's converter, reached through its
// menu entry, takes two sample sources from the Qt open dialog's multiple selection and writes
// their images beside them.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMetaObject>
#include <filesystem>

#include "firmware/firmware_windows.h"
#include "firmware/image/frm_hexkonv.h"
#include "firmware/image/intel_hex_conversion.h"
#include "qt_program.h"
#include "tools/make-firmware-samples/firmware_samples.h"

namespace {

namespace fs = std::filesystem;

// Finds the dialog by walking the application's top-level widgets, since the test holds no pointer
// to what the program opens. Hidden dialogs are passed over, and null means none is on screen.
QFileDialog* OffenerDialog() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<QFileDialog*>(w); d != nullptr && d->isVisible()) return d;
    }
    return nullptr;
}

TEST(HexConverterViewTest, ConvertsSampleSourcesChosenInTheQtDialog) {
    QtProgramm programm;
    const platform::HostEnv env(programm.home.path());
    firmware_samples::WriteSamples(env, {2026, 5, 6});
    const fs::path pic =
        programm.home.path() /
        "drive_c/Quorvell/Zorvik_Service/maschinendaten/Modul_PIC18/tv260_470/firmware";
    // Files ending in .PIC go before the converter runs, so none of them can pass for an image
    // that the conversion has to write.
    for (const auto& e : fs::directory_iterator(pic)) {
        if (e.path().extension() == ".PIC") fs::remove(e.path());
    }

    shell::Anwendung& anwendung = programm.Starten();
    firmware::FirmwareFensterRegistrieren(anwendung);
    // The fixed date is where the "(20260507)CS" in the checked file names comes from; it differs
    // from the samples' own date, 6 May, so the two cannot be mixed up.
    anwendung.KalenderSetzen([] { return platform::CalendarDate{2026, 5, 7}; });
    anwendung.P().shell.SupervisorAktiv = state::kWahr;
    anwendung.Fenster<shell::frmService>().Menues().Klick("mnuhexkonvkopfcpu");
    firmware::frmHexkonv& k = anwendung.Fenster<firmware::frmHexkonv>();
    ASSERT_TRUE(k.Visible());
    programm.view->Sync();

    bool beantwortet = false;
    // Registered before the click, because beantwortet is checked as soon as ClickByUser returns:
    // the dialog must be answered within that call.
    programm.loop.When([] { return OffenerDialog() != nullptr; },
                       [&] {
                           QFileDialog* d = OffenerDialog();
                           d->setDirectory(QString::fromStdString(pic.string()));
                           // Both names typed into the name field, as a person picks two.
                           auto* name = d->findChild<QLineEdit*>("fileNameEdit");
                           // A failed assertion here leaves just the lambda; beantwortet then
                           // stays false and ends the test after the click.
                           ASSERT_NE(name, nullptr);
                           name->setText("\"sample_kopf.hex\" \"sample_kopf_bf.hex\"");
                           beantwortet = true;
                           QMetaObject::invokeMethod(d, "accept");
                       });
    // If the dialog is still open after 20000 ms on the program's clock, it is rejected so that
    // the click can return. Cancelled below once the click is through.
    const auto notbremse = programm.loop.At(programm.clock.NowMs() + 20000, [] {
        if (QFileDialog* d = OffenerDialog()) d->reject();
    });
    k.Command1.ClickByUser();
    programm.loop.Cancel(notbremse);
    ASSERT_TRUE(beantwortet);
    ASSERT_EQ(k.KonvDateiAnzahl, 2);
    k.Command2.ClickByUser();
    programm.view->Sync();
    // Row 0 is skipped; rows 1 and 2 belong to the two sources. Column 2 holds the success text
    // followed directly by the image's name, so cutting off the prefix leaves the name to look up
    // in the folder.
    for (int r = 1; r <= 2; ++r) {
        const std::string zeile = k.MSFlexGrid1.TextMatrix(r, 2);
        ASSERT_EQ(zeile.rfind(std::string(firmware::konvertertext::kErfolg), 0), 0u) << zeile;
        const std::string name = zeile.substr(firmware::konvertertext::kErfolg.size());
        EXPECT_NE(name.find("(20260507)CS"), std::string::npos);
        // 0x20000 is 131072 bytes, the full image size expected for both sources.
        EXPECT_EQ(fs::file_size(pic / name), 0x20000u);
    }
    k.KonverterBeenden();
}

}  // namespace
