// The display-text editor's grid window: filling and colouring both grids at an activation, for
// a Grafikdisplay table (129 rows) and a Textdisplay table (513 rows) whose lines are full of
// placeholders, in the form model alone and with the Qt view (offscreen). Run on purpose
// (zorvik_bench --benchmark_filter=Displaytext); the counters are the result:
//   fill_us     wall-clock time of one activation (both grids read, filled and coloured)
//   repaints    repaints per grid and activation: drawing switched back on in the model, and
//               the grid widgets' paint events in the Qt view
// Bars: one repaint per grid and activation; the 513-row run takes at most 5 times the 129-row run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "displaytext/displaytext_windows.h"
#include "displaytext/frm_edit1_texte.h"
#include "platform/clock.h"
#include "platform/host_env.h"
#include "platform/host_files.h"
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

// A home of its own with the install tree and the two tables with their references.
struct Textzuhause {
    Textzuhause() {
        std::random_device zufall;
        pfad = std::filesystem::temp_directory_path() /
               ("zorvik_displaytext_" + std::to_string(zufall()));
        std::filesystem::create_directories(pfad);
        testsupport::InstallationsbaumKopieren(pfad);
        const auto daten = pfad / "drive_c/Quorvell/Zorvik_Service/maschinendaten/Modul_STM32";
        Legen(daten / "T24KL/display/texte", "texte", 2048);
        Legen(daten / "ZW_Mediumrange/display/texte_2_16", "texte_2_16", 8192);
    }
    ~Textzuhause() {
        std::error_code fehler;
        std::filesystem::remove_all(pfad, fehler);
    }
    // Every line: valid and malformed fields and text, so the colouring has runs to set.
    static void Legen(const std::filesystem::path& ordner, const std::string& name,
                      std::size_t laenge) {
        std::filesystem::create_directories(ordner);
        const std::string zeile = "@05A#$x@24$9k@1 ";
        platform::Bytes b(laenge);
        for (std::size_t i = 0; i < laenge; ++i)
            b[i] = static_cast<std::uint8_t>(zeile[(i + i / 16) % zeile.size()]);
        for (const char* code : {"franz", "dsch"})
            (void)platform::WriteFileAtomic(ordner / (name + "." + code), b);
    }
    std::filesystem::path pfad;
};

#ifdef ZORVIK_BENCH_QT
QApplication& TexteQtAnwendung() {
    static int argc = 1;
    static char name[] = "zorvik_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* a = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *a;
}

class Rastermalzaehler final : public QObject {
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

struct Textstand {
    Textstand(int eintrag, bool qt) {
#ifdef ZORVIK_BENCH_QT
        if (qt) {
            TexteQtAnwendung();
            view = std::make_unique<qtview::QtView>(app, platform::HostEnv(zuhause.pfad));
        }
#else
        (void)qt;
#endif
        app.SetScreenSize(15360, 11520);
        anwendung = std::make_unique<shell::Anwendung>(app, platform::HostEnv(zuhause.pfad), dlnex,
                                                       qtrv, shell::Hashkosten::Minimal());
        displaytext::DisplaytextFensterRegistrieren(*anwendung);
        anwendung->Start();
        anwendung->P().auswahl.MaschinenTypAuswahl = static_cast<std::int16_t>(eintrag);
        anwendung->P().displaytext.SprachAuswahl1 = 2;
    }
    displaytext::frmEdit1Texte& raster() {
        return anwendung->Fenster<displaytext::frmEdit1Texte>();
    }
    void Ausgleichen() {
#ifdef ZORVIK_BENCH_QT
        if (view) {
            view->Sync();
            QApplication::processEvents();
        }
#endif
    }

    Textzuhause zuhause;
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

void Aktivieren(benchmark::State& state, int eintrag, bool qt) {
    Textstand s(eintrag, qt);
    displaytext::frmEdit1Texte& r = s.raster();
    r.Show();
    s.Ausgleichen();
#ifdef ZORVIK_BENCH_QT
    Rastermalzaehler zaehler;
    if (qt) TexteQtAnwendung().installEventFilter(&zaehler);
#endif
    const std::int64_t vorher = r.Neuzeichnungen;
    std::int64_t aktivierungen = 0;
    double sekunden = 0;
    for (auto _ : state) {
        r.Hide();
        s.Ausgleichen();
        const auto start = std::chrono::steady_clock::now();
        r.Show();
        s.Ausgleichen();
        sekunden += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++aktivierungen;
    }
    state.counters["rows"] = r.msflexNeuTexte.Rows();
    state.counters["fill_us"] = sekunden * 1e6 / static_cast<double>(aktivierungen);
    const double raster = 2.0 * static_cast<double>(aktivierungen);
#ifdef ZORVIK_BENCH_QT
    if (qt) {
        TexteQtAnwendung().removeEventFilter(&zaehler);
        state.counters["repaints"] = static_cast<double>(zaehler.anzahl) / raster;
        return;
    }
#endif
    state.counters["repaints"] = static_cast<double>(r.Neuzeichnungen - vorher) / raster;
}

void BM_DisplaytextRaster129(benchmark::State& s) { Aktivieren(s, 6, false); }
void BM_DisplaytextRaster513(benchmark::State& s) { Aktivieren(s, 4, false); }
BENCHMARK(BM_DisplaytextRaster129)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DisplaytextRaster513)->Unit(benchmark::kMicrosecond);

#ifdef ZORVIK_BENCH_QT
void BM_DisplaytextRaster129Qt(benchmark::State& s) { Aktivieren(s, 6, true); }
void BM_DisplaytextRaster513Qt(benchmark::State& s) { Aktivieren(s, 4, true); }
BENCHMARK(BM_DisplaytextRaster129Qt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DisplaytextRaster513Qt)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
