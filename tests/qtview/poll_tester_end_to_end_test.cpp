// The tester measurement of the program itself (`zorvik-service --poll-tester`) against
// machine-sim's STM32 head on its own route, the second library's: the tester opens once the
// identification has named the head, so it is the head's tester that polls, not the standard
// set's opened on the bare link. Real time, every wait bounded.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "qt_fixture.h"
#include "tests/support/program_process_home.h"

namespace {

QString BesideTheTests(const char* name) {
    return QCoreApplication::applicationDirPath() + "/" + name;
}

// The command bytes of the requests in machine-sim's trace ("-> AA L C ..."), in order, with the
// tester log's lines as negative markers: -1 for "tester: test mode on".
std::vector<int> Anfragen(const std::string& spur) {
    std::vector<int> befehle;
    std::istringstream zeilen(spur);
    std::string zeile;
    while (std::getline(zeilen, zeile)) {
        if (zeile.find("tester: test mode on") != std::string::npos) befehle.push_back(-1);
        const std::size_t pfeil = zeile.find("-> AA ");
        if (pfeil == std::string::npos) continue;
        std::istringstream bytes(zeile.substr(pfeil + 6));
        std::string laenge, befehl;
        if (bytes >> laenge >> befehl) befehle.push_back(std::stoi(befehl, nullptr, 16));
    }
    return befehle;
}

TEST(PollTesterEndToEndTest, TheHeadsOwnTesterPollsOnTheSecondLibrarysRoute) {
    TestApplication();
    for (const char* p : {"zorvik-service", "machine-sim"})
        ASSERT_TRUE(QFileInfo(BesideTheTests(p)).isExecutable()) << p;
    QTemporaryDir home;
    const QProcessEnvironment env = testsupport::OffscreenUmgebung(home.path());
    ASSERT_TRUE(testsupport::InstallationsbaumLegen(env));

    QProcess sim;
    sim.setProcessEnvironment(env);
    sim.setProcessChannelMode(QProcess::MergedChannels);
    sim.start(BesideTheTests("machine-sim"),
              {"--com", "1", "--family", "stm32head", "--type", "102", "--trace"});
    ASSERT_TRUE(sim.waitForStarted(10000));
    ASSERT_FALSE(testsupport::SimulatorportAbwarten(home.path()).isEmpty());

    // The program polls until the simulator has heard ten of the tester's reads; its own end
    // after a minute only guards a run that never gets there.
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(BesideTheTests("zorvik-service"),
                  {"--quit-after", "60000", "--poll-tester", "0"});
    ASSERT_TRUE(program.waitForStarted(10000));
    std::string spur;
    auto getestet = [&spur] {
        const std::vector<int> a = Anfragen(spur);
        const auto testmodus = std::find(a.begin(), a.end(), 235);
        return std::count(testmodus, a.end(), 7) >= 10;
    };
    while (!getestet() && program.state() == QProcess::Running &&
           sim.state() == QProcess::Running) {
        if (sim.waitForReadyRead(1000)) spur += sim.readAll().toStdString();
    }
    EXPECT_EQ(program.state(), QProcess::Running) << "the program ended before its tester polled: "
                                                  << program.readAllStandardError().toStdString();
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(10000)) << "the program did not end";
    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(10000));
    spur += sim.readAll().toStdString();

    // The hello on the serial port and over the route, the identification, then the tester:
    // test mode, the head's equipment block, its values by 8-bit reads; never the standard
    // set's tester code 100.
    const std::vector<int> a = Anfragen(spur);
    const auto kennung = std::find(a.begin(), a.end(), 16);
    ASSERT_TRUE(kennung != a.end()) << "no identification\n" << spur.substr(0, 3000);
    const auto testmodus = std::find(kennung, a.end(), 235);
    ASSERT_TRUE(testmodus != a.end()) << "no test mode\n" << spur.substr(0, 3000);
    EXPECT_TRUE(std::find(testmodus, a.end(), -1) != a.end()) << "the head took no test mode";
    EXPECT_GE(std::count(testmodus, a.end(), 7), 10) << spur.substr(0, 3000);
    EXPECT_EQ(std::count(a.begin(), a.end(), 100), 0) << spur.substr(0, 3000);
    EXPECT_EQ(std::count(a.begin(), kennung, 235), 0) << "test mode before the identification";
}

}  // namespace
