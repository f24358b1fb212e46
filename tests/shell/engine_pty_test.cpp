// The real program against machine-sim on a pseudo-terminal, in real time: the simulator is
// linked as COM1, a click on the computer picture goes online, the status bar shows what the
// simulator's status answers carry, and stopping the simulator brings the connection-lost
// message once and leaves the tool offline. Every wait is bounded.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "shell/vendor_libraries.h"
#include "shell/engine_binding.h"
#include "tests/shell/shell_fixture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

class Simulator {
public:
    Simulator(const fs::path& home, const std::vector<std::string>& args) {
        std::vector<std::string> env{"ZORVIK_HOME=" + home.string()};
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("ZORVIK_HOME=", 0) != 0) env.emplace_back(*e);
        std::vector<std::string> argv{ZORVIK_MACHINE_SIM};
        argv.insert(argv.end(), args.begin(), args.end());
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string ausgabe = (home / "sim.txt").string();
        posix_spawn_file_actions_addopen(&actions, 1, ausgabe.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, Zeiger(argv).data(),
                        Zeiger(env).data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Simulator() { Beenden(); }

    bool Gestartet() const { return pid_ > 0; }
    void Beenden() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    static std::vector<char*> Zeiger(std::vector<std::string>& texte) {
        std::vector<char*> z;
        for (auto& t : texte) z.push_back(t.data());
        z.push_back(nullptr);
        return z;
    }
    pid_t pid_ = -1;
};

class EnginePtyTest : public ::testing::Test {
protected:
    EnginePtyTest() {
        fs::copy(fs::path(ZORVIK_SOURCE_DIR) / "data" / "drive_c", home.path() / "drive_c",
                 fs::copy_options::recursive);
    }

    // Runs the loop until `bedingung` holds or `grenze` has passed (real time).
    bool Bis(const std::function<bool()>& bedingung, std::chrono::milliseconds grenze) {
        const auto ende = std::chrono::steady_clock::now() + grenze;
        while (!bedingung()) {
            if (std::chrono::steady_clock::now() > ende) return false;
            loop.DoEvents();
        }
        return true;
    }

    TempFolder home;
    platform::HostEnv env{home.path()};
    platform::RealClock clock;
    ui::Loop loop{clock};
    ui::App app{loop};
};

TEST_F(EnginePtyTest, StatusBytesOfTheSimulatorAndTheConnectionLostWhenItStops) {
    using namespace std::chrono_literals;
    Simulator sim(home.path(), {"--com", "1", "--family", "standard"});
    ASSERT_TRUE(sim.Gestartet());
    const fs::path link = home.path() / "dosdevices" / "com1";
    const auto bis = std::chrono::steady_clock::now() + 5s;
    while (!fs::is_symlink(link) && std::chrono::steady_clock::now() < bis)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(fs::is_symlink(link));

    shell::Herstellerbibliotheken bibliotheken(env);
    shell::Anwendung a(app, env, bibliotheken.dlnex, bibliotheken.qtrv,
                       shell::Hashkosten::Minimal());
    a.Start();
    shell::frmService& f = a.Fenster<shell::frmService>();
    state::Programm& p = a.P();
    ASSERT_TRUE(f.Timer3.Enabled());
    const std::string offline = p.texte.Texte[46][1];
    ASSERT_TRUE(Bis([&] { return f.Label_on_offline.Caption() == offline; }, 2s));

    // Going online directly (the computer picture runs the detection, tested on its own).
    a.Verbindung().Engine().VerbindungAufbauen();
    EXPECT_EQ(p.verbindung.Online, 1);
    ASSERT_TRUE(Bis([&] { return p.modus.ModusNormal == state::kWahr; }, 5s))
        << "no status answer; port error " << f.ComFehler();
    // The standard simulator answers the status poll with 00 01 00 00 00.
    EXPECT_EQ(f.sbrStatus.Panel("StatB0").Text(), p.texte.Texte[15][1] + "00");
    EXPECT_EQ(f.sbrStatus.Panel("StatB1").Text(), p.texte.Texte[16][1] + "01");
    EXPECT_EQ(f.sbrStatus.Panel("Mode").Text(), p.texte.Texte[10][1]);
    EXPECT_EQ(f.Label_on_offline.Caption(), p.texte.Texte[5][1] + " - " + p.texte.Texte[10][1]);
    EXPECT_EQ(p.maschine.MaschinentypName, "TV/X 260/470 K/J");
    EXPECT_EQ(p.postfach.KommFehler, 0);

    // The simulator goes away: the connection is lost, the message comes once. The message
    // waits inside an engine cycle, so a timer watches the box from within that wait.
    const std::string verloren = p.texte.Texte[37][1];
    int gezeigt = 0;
    bool war = false;
    bool offlineBeiMeldung = false;
    ui::LoopTimer beobachter(loop);
    beobachter.SetHandler([&] {
        const bool ist = a.Erstellt<shell::frmMeldung>() && a.Fenster<shell::frmMeldung>().Visible() &&
                         a.Fenster<shell::frmMeldung>().Labelmeldung.Caption() == verloren;
        if (ist && !war) {
            ++gezeigt;
            offlineBeiMeldung =
                p.verbindung.Online == 0 && p.postfach.KommAbbruch == 1 && !f.getComOpen();
            a.Fenster<shell::frmMeldung>().Button[0].ClickByUser();  // OK
        }
        war = ist;
    });
    beobachter.SetInterval(10);
    beobachter.SetEnabled(true);
    sim.Beenden();
    ASSERT_TRUE(Bis([&] { return gezeigt == 1 && !war; }, 10s));
    Bis([] { return false; }, 1500ms);
    EXPECT_EQ(gezeigt, 1);
    EXPECT_TRUE(offlineBeiMeldung);
    EXPECT_EQ(p.verbindung.Online, 0);
    EXPECT_EQ(f.Label_on_offline.Caption(), p.texte.Texte[9][1]);
    EXPECT_EQ(f.sbrStatus.Panel("Status").Text(), p.texte.Texte[8][1]);
}

}  // namespace
