#include "app/tester_measurement.h"

#include <functional>
#include <iostream>

#include "comm/connect_complete.h"
#include "shell/application.h"
#include "shell/frm_service.h"
#include "shell/window_registry.h"
#include "state/programm.h"
#include "tester/tester_core.h"
#include "ui/loop.h"

namespace {

tester::Testerfenster* GezeigterTester(shell::Anwendung& a) {
    for (ui::Form* f : a.App().Forms()) {
        auto* t = dynamic_cast<tester::Testerfenster*>(f);
        if (t != nullptr && t->Visible() && t->SchleifeLaeuft()) return t;
    }
    return nullptr;
}

void AlleZeilenAnkreuzen(tester::Testerfenster& t) {
    for (int i = 0; i < 2; ++i) {
        ui::FlexGrid& g = t.Messwerttabelle[i];
        for (int r = 2; r < g.Rows(); ++r) {
            if (!g.TextMatrix(r, 1).empty() && g.TextMatrix(r, 0).empty()) g.ClickCell(r, 0);
        }
    }
}

// Once the start-up has settled, connects the family at `familienPosition` by the computer
// picture and, once the connect is complete (the machine's family and type known, which on
// the second library's route comes after the link is up), runs `danach`.
void NachStartVerbinden(shell::Anwendung& a, int familienPosition,
                        std::function<void(shell::frmService&)> danach) {
    ui::Loop& loop = a.Loop();
    loop.At(loop.clock().NowMs() + 1500, [&a, familienPosition, danach = std::move(danach)] {
        shell::frmService& h = a.Fenster<shell::frmService>();
        h.VScroll.SetValue(familienPosition);
        // Not through ClickByUser: a start-up notice may still stand in front.
        if (h.DisplayComputer[0].OnClick) h.DisplayComputer[0].OnClick();
        if (a.P().verbindung.Online != 1) return;
        a.Loop().When(
            [&a] { return a.P().verbindung.Online != 1 || comm::VerbindungVollstaendig(a.P()); },
            [&a, &h, danach] {
                if (comm::VerbindungVollstaendig(a.P())) danach(h);
            });
    });
}

}  // namespace

void TesterMessungVorbereiten(shell::Anwendung& a, int familienPosition,
                              std::vector<std::string> offeneFenster) {
    NachStartVerbinden(a, familienPosition, [&a, offeneFenster](shell::frmService& h) {
        for (const std::string& name : offeneFenster) {
            if (!a.Verzeichnis().Zeigen(name, ui::ShowMode::Modeless))
                std::cerr << "zorvik-service: no window " << name << "\n";
        }
        a.Loop().When([&a] { return GezeigterTester(a) != nullptr; },
                      [&a] { AlleZeilenAnkreuzen(*GezeigterTester(a)); });
        if (h.mnuTestermode.OnClick) h.mnuTestermode.OnClick();
    });
}

void VerbundenRuhenVorbereiten(shell::Anwendung& a, int familienPosition) {
    NachStartVerbinden(a, familienPosition, [](shell::frmService&) {});
}
