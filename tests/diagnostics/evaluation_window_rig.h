#pragma once
// The evaluation window on the program rig: a record file put into C:\Quorvell\ and chosen in
// the open dialog, the window shown and read, and short ways to its cells.
#include <gtest/gtest.h>

#include <string>

#include "diagnostics/diagnostics_windows.h"
#include "diagnostics/frm_messwertauswertung.h"
#include "tests/diagnostics/record_file_fixture.h"
#include "tests/support/program_rig.h"

namespace diagnosticstest {

class EvaluationWindowFixture : public ::testing::Test {
protected:
    EvaluationWindowFixture()
        : rig(sim::Family::Stm32Compact, 40, diagnostics::DiagnoseFensterRegistrieren) {}

    diagnostics::frmMesswertauswertung& W() {
        return rig.A().Fenster<diagnostics::frmMesswertauswertung>();
    }
    void Datei(const std::string& name, const std::string& inhalt) {
        rig.home.Put("drive_c/Quorvell/" + name, inhalt);
        rig.app.SetRequestAnswerer(
            [name](ui::Request& r) { r.AcceptFile("C:\\Quorvell\\" + name); });
    }
    void Zeigen() {
        W().Show();
        rig.loop.DoEvents();
    }
    std::string Zelle(int kanal, int zeile, int spalte) {
        return W().MwTabelle[kanal].TextMatrix(zeile, spalte);
    }
    std::string Statistik(int kanal, int zeile) {
        return W().AuswerteTabelle[kanal].TextMatrix(zeile, 1);
    }

    testsupport::ProgrammRig rig;
};

}  // namespace diagnosticstest
