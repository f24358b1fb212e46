// The standard parameter editor's table fill (TabelleFuellen): the 34-row table of a module and
// the developer switch's 201-row table, in normal and in supervisor mode, in the form model
// alone and with the Qt view (offscreen). Run on purpose
// (zorvik_bench --benchmark_filter=Tabelle); the counters are the result:
//   fill_us      wall-clock time of one fill (the benchmark's own time says the same)
//   repaints     the grid's repaints per fill: drawing switched back on in the model, and the
//                grid widget's paint events in the Qt view
// Bars: one repaint per fill; a 201-row fill takes at most 8 times its 34-row fill.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "parameter/frm_parameter_modul.h"
#include "parameter/parameter_lists.h"
#include "parameter/parameter_windows.h"
#include "platform/clock.h"
#include "platform/host_env.h"
#include "platform/vendor/dlnex_stand_in.h"
#include "platform/vendor/qtrv_stand_in.h"
#include "shell/application.h"
#include "state/programm.h"
#include "tests/support/install_tree.h"
#include "ui/app.h"
#include "ui/loop.h"

#ifdef ZORVIK_BENCH_QT
#include <QApplication>
#include <QEvent>
#include <typeinfo>

#include "qtview/qt_view.h"
#endif

namespace {

using state::kFalsch;
using state::kWahr;

// A home of its own with the install tree, removed afterwards.
struct Zuhause {
    Zuhause() {
        std::random_device zufall;
        pfad =
            std::filesystem::temp_directory_path() / ("zorvik_tabelle_" + std::to_string(zufall()));
        std::filesystem::create_directories(pfad);
        testsupport::InstallationsbaumKopieren(pfad);
    }
    ~Zuhause() {
        std::error_code fehler;
        std::filesystem::remove_all(pfad, fehler);
    }
    std::filesystem::path pfad;
};

#ifdef ZORVIK_BENCH_QT
QApplication& QtAnwendung() {
    static int argc = 1;
    static char name[] = "zorvik_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* a = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *a;
}

// Counts the paint events of the grid widgets.
class Malzaehler final : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint &&
            std::string(typeid(*o).name()).find("GridWidget") != std::string::npos)
            ++anzahl;
        return false;
    }
    long anzahl = 0;
};
#endif

// The editor of the drive module with a 32-row list, shown in offline test mode.
struct Stand {
    explicit Stand(bool zeilen201, bool supervisor, bool qt) {
#ifdef ZORVIK_BENCH_QT
        if (qt) {
            QtAnwendung();
            view = std::make_unique<qtview::QtView>(app, platform::HostEnv(zuhause.pfad));
        }
#else
        (void)qt;
#endif
        app.SetScreenSize(15360, 11520);
        anwendung = std::make_unique<shell::Anwendung>(app, platform::HostEnv(zuhause.pfad), dlnex,
                                                       qtrv, shell::Hashkosten::Minimal());
        parameter::ParameterFensterRegistrieren(*anwendung);
        anwendung->Start();
        state::Programm& p = anwendung->P();
        p.verbindung.OfflineTestmode = kWahr;
        p.verbindung.Online = 1;
        p.shell.SupervisorAktiv = supervisor ? kWahr : kFalsch;
        p.entwickler.AsynchronFahrmodulLesen = zeilen201 ? kWahr : kFalsch;
        p.auswahl.ModulTyp = 1;
        p.auswahl.MaschinenTypAuswahl = 0;
        parameter::Parameterlisten& l = anwendung->Zustand<parameter::Parameterlisten>();
        for (std::size_t r = 0; r <= 199; ++r) {
            const bool liste = r < 32;
            l.ParameterTyp[r][1] = liste ? (r % 7 == 3 ? 3 : 1) : 0;
            l.ParameterName[r][1] = "Parameter " + std::to_string(r);
            l.ParameterBeschreibung[r][1] = "Beschreibung der Zeile";
            l.ParameterFaktor[r][1] = r % 2 ? "0,5" : "1";
            l.ParameterMax[r][1] = 255;
            l.ParameterEditierbar[r][1] = 1;
            p.abbilder.ParameterWerte[r][1] = static_cast<std::uint8_t>(r * 7);
        }
        editor().Show();
        Ausgleichen();
    }
    parameter::frmparameter_modul& editor() {
        return anwendung->Fenster<parameter::frmparameter_modul>();
    }
    // The view catches up with the model and Qt paints what is due.
    void Ausgleichen() {
#ifdef ZORVIK_BENCH_QT
        if (view) {
            view->Sync();
            QApplication::processEvents();
        }
#endif
    }

    Zuhause zuhause;
    platform::VirtualClock clock;
    ui::Loop loop{clock};
    ui::App app{loop};
    platform::vendor::DlnexStandIn dlnex{nullptr};
    platform::vendor::QtrvStandIn qtrv{nullptr};
#ifdef ZORVIK_BENCH_QT
    std::unique_ptr<qtview::QtView> view;
#endif
    std::unique_ptr<shell::Anwendung> anwendung;
};

void Fuellen(benchmark::State& state, bool zeilen201, bool supervisor, bool qt) {
    Stand s(zeilen201, supervisor, qt);
#ifdef ZORVIK_BENCH_QT
    Malzaehler zaehler;
    if (qt) QtAnwendung().installEventFilter(&zaehler);
#endif
    parameter::frmparameter_modul& e = s.editor();
    const std::int64_t vorher = e.Neuzeichnungen;
    std::int64_t fuellungen = 0;
    double sekunden = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        e.TabelleFuellen();
        s.Ausgleichen();
        sekunden += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++fuellungen;
    }
    state.counters["rows"] = e.Tabelle.Rows();
    state.counters["fill_us"] = sekunden * 1e6 / static_cast<double>(fuellungen);
#ifdef ZORVIK_BENCH_QT
    if (qt) {
        QtAnwendung().removeEventFilter(&zaehler);
        state.counters["repaints"] =
            static_cast<double>(zaehler.anzahl) / static_cast<double>(fuellungen);
        return;
    }
#endif
    state.counters["repaints"] =
        static_cast<double>(e.Neuzeichnungen - vorher) / static_cast<double>(fuellungen);
}

void BM_TabelleFuellen34(benchmark::State& s) { Fuellen(s, false, false, false); }
void BM_TabelleFuellen34Supervisor(benchmark::State& s) { Fuellen(s, false, true, false); }
void BM_TabelleFuellen201(benchmark::State& s) { Fuellen(s, true, false, false); }
void BM_TabelleFuellen201Supervisor(benchmark::State& s) { Fuellen(s, true, true, false); }
BENCHMARK(BM_TabelleFuellen34)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TabelleFuellen34Supervisor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TabelleFuellen201)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TabelleFuellen201Supervisor)->Unit(benchmark::kMicrosecond);

#ifdef ZORVIK_BENCH_QT
void BM_TabelleFuellen34Qt(benchmark::State& s) { Fuellen(s, false, false, true); }
void BM_TabelleFuellen34SupervisorQt(benchmark::State& s) { Fuellen(s, false, true, true); }
void BM_TabelleFuellen201Qt(benchmark::State& s) { Fuellen(s, true, false, true); }
void BM_TabelleFuellen201SupervisorQt(benchmark::State& s) { Fuellen(s, true, true, true); }
BENCHMARK(BM_TabelleFuellen34Qt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TabelleFuellen34SupervisorQt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TabelleFuellen201Qt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TabelleFuellen201SupervisorQt)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
