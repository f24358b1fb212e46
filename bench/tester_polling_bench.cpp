// A machine tester polling every used row: the processor time of the real program
// (`zorvik-service --poll-tester 0`, Qt's offscreen platform) beside machine-sim on a
// pseudo-terminal, for the standard set and the STM32 head, as scripts/measure-tester measures
// it. Run on purpose (zorvik_bench --benchmark_filter=TesterPolling); the counters are the
// result, taken past the start-up over ZORVIK_BENCH_TESTER_SECONDS (default 17) of real time:
//   cpu_percent     the program's share of one core, all its threads
//   wakeups_per_s   the sleeps it woke from (voluntary context switches) a second
//   us_per_wakeup   processor time per wake-up
// Bar: under 1 % of a core at the wake-ups the wire's pacing gives (about 85 a second).
// TesterPollingReference* measure the same exchanges with the standard set, done by
// zorvik_wire_reference alone: in a plain poll() loop, and in Qt's event loop with nothing
// shown. They tell what the machine the figures come from asks for the wake-ups by themselves.
#include <benchmark/benchmark.h>

#ifdef ZORVIK_BENCH_QT

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "tests/support/program_process_home.h"

namespace {

QString BesideTheBenchmarks(const char* name) {
    return QCoreApplication::applicationDirPath() + "/" + name;
}

struct Counts {
    std::int64_t wakeups = 0;
    std::int64_t cpuNs = 0;
};

// Per thread of `pid`: voluntary context switches and nanoseconds on a processor (schedstat is
// finer than the clock ticks of /proc/PID/stat).
std::map<std::string, Counts> ThreadCounts(qint64 pid) {
    std::map<std::string, Counts> counts;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const std::string base = tasks.filePath(task).toStdString();
        Counts c;
        std::ifstream status(base + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                c.wakeups = std::stoll(line.substr(line.find(':') + 1));
        }
        std::ifstream schedstat(base + "/schedstat");
        schedstat >> c.cpuNs;
        counts[task.toStdString()] = c;
    }
    return counts;
}

// What the threads counted since `before`; a thread begun since counts whole.
Counts Since(const std::map<std::string, Counts>& before, const std::map<std::string, Counts>& now) {
    Counts sum;
    for (const auto& [task, c] : now) {
        const auto it = before.find(task);
        sum.wakeups += c.wakeups - (it != before.end() ? it->second.wakeups : 0);
        sum.cpuNs += c.cpuNs - (it != before.end() ? it->second.cpuNs : 0);
    }
    return sum;
}

int SpanSeconds() {
    const char* text = std::getenv("ZORVIK_BENCH_TESTER_SECONDS");
    const int seconds = text != nullptr ? std::atoi(text) : 17;
    return seconds > 0 ? seconds : 17;
}

// What to measure beside machine-sim: a program, its arguments for the simulated port and the
// seconds it is to run, how long it needs before it polls, and whether it reports its exchanges
// on its standard error ("N exchanges M answers").
struct Measured {
    const char* program;
    std::function<QStringList(const QString& port, int seconds)> arguments;
    int startUpSeconds;
    bool reportsAnswers = false;
};

// The answers a reference client reports, -1 when it reported none.
int ReportedAnswers(const QString& report) {
    static const QRegularExpression line(QStringLiteral("(\\d+) exchanges (\\d+) answers"));
    const QRegularExpressionMatch match = line.match(report);
    return match.hasMatch() ? match.captured(2).toInt() : -1;
}

void Measure(benchmark::State& state, const char* family, const Measured& measured) {
    int argc = 1;
    char name[] = "zorvik_bench";
    char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
    for (const char* p : {"zorvik-service", "machine-sim", measured.program}) {
        if (!QFileInfo(BesideTheBenchmarks(p)).isExecutable()) {
            state.SkipWithError((std::string("not built: ") + p).c_str());
            return;
        }
    }
    QTemporaryDir home;
    const QProcessEnvironment env = testsupport::OffscreenUmgebung(home.path());
    if (!testsupport::InstallationsbaumLegen(env)) {
        state.SkipWithError("install-tree failed");
        return;
    }
    QProcess sim;
    sim.setProcessEnvironment(env);
    sim.start(BesideTheBenchmarks("machine-sim"), {"--com", "1", "--family", family});
    const QString com1 = testsupport::SimulatorportAbwarten(home.path());
    if (com1.isEmpty()) {
        state.SkipWithError("machine-sim did not come up");
        return;
    }
    // A first start writes the settings and the password hashes (a deliberately slow hash).
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(BesideTheBenchmarks("zorvik-service"), {"--quit-after", "1000"});
    first.waitForFinished(60000);

    const int span = SpanSeconds();
    const int runSeconds = measured.startUpSeconds + span + 2;
    const QStringList arguments = measured.arguments(com1, runSeconds);
    Counts counted;
    double spanNs = 0;
    for (auto _ : state) {
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(BesideTheBenchmarks(measured.program), arguments);
        if (!program.waitForStarted(10000)) {
            state.SkipWithError((std::string(measured.program) + " did not start").c_str());
            break;
        }
        std::this_thread::sleep_for(std::chrono::seconds(measured.startUpSeconds));
        const auto before = ThreadCounts(program.processId());
        const auto from = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(span));
        const Counts c = Since(before, ThreadCounts(program.processId()));
        spanNs += static_cast<double>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - from)
                .count());
        counted.wakeups += c.wakeups;
        counted.cpuNs += c.cpuNs;
        program.waitForFinished(30000);
        // A reference whose exchanges went unanswered measured a sleeping loop.
        if (measured.reportsAnswers) {
            const int answers = ReportedAnswers(QString::fromLocal8Bit(program.readAllStandardError()));
            if (answers <= 0) {
                state.SkipWithError((std::string(measured.program) + ": no answers").c_str());
                break;
            }
            state.counters["answers"] = answers;
        }
    }
    sim.terminate();
    sim.waitForFinished(10000);
    if (spanNs <= 0) return;
    const double wakeups = static_cast<double>(counted.wakeups);
    state.counters["cpu_percent"] = 100.0 * static_cast<double>(counted.cpuNs) / spanNs;
    state.counters["wakeups_per_s"] = wakeups / (spanNs / 1e9);
    state.counters["us_per_wakeup"] =
        wakeups > 0 ? static_cast<double>(counted.cpuNs) / 1000.0 / wakeups : 0.0;
}

void TesterPolling(benchmark::State& state, const char* family) {
    const auto arguments = [](const QString&, int seconds) {
        return QStringList{"--quit-after", QString::number(seconds * 1000), "--poll-tester", "0"};
    };
    // The STM32 head polls only after its identification.
    Measure(state, family, {"zorvik-service", arguments, 5});
}

void WireReference(benchmark::State& state, const char* loop) {
    const auto arguments = [loop](const QString& port, int seconds) {
        return QStringList{loop, port, QString::number(seconds)};
    };
    Measure(state, "standard", {"zorvik_wire_reference", arguments, 2, true});
}

void BM_TesterPollingStandard(benchmark::State& state) { TesterPolling(state, "standard"); }
void BM_TesterPollingStm32Head(benchmark::State& state) { TesterPolling(state, "stm32head"); }
BENCHMARK(BM_TesterPollingStandard)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_TesterPollingStm32Head)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_TesterPollingReferencePlainLoop(benchmark::State& state) { WireReference(state, "plain"); }
void BM_TesterPollingReferenceQtLoop(benchmark::State& state) { WireReference(state, "qt"); }
BENCHMARK(BM_TesterPollingReferencePlainLoop)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_TesterPollingReferenceQtLoop)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

#endif  // ZORVIK_BENCH_QT
