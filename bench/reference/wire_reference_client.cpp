// A reference for the polling tester's benchmark (bench/tester_polling_bench.cpp): the tester's
// exchanges on the line and nothing else. The standard set's measured-value pair goes out in turn
// (the request, then its result), each answer awaited at most kAnswerWaitMs and followed by
// kPauseMs of rest, as the tester's poll paces them, in one of two loops:
//   plain  a poll() loop: what the exchanges cost by themselves;
//   qt     Qt's event loop in a QApplication (a socket notifier and two timers, no window): what
//          the toolkit's loop costs before a program does anything with an answer.
// Usage: zorvik_wire_reference plain|qt PORT SECONDS. Prints the exchanges and answers to stderr.
#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>

#include "comm/command_codes.h"
#include "comm/command_table.h"
#include "comm/telegram.h"

namespace {

constexpr int kAnswerWaitMs = 40;
constexpr int kPauseMs = 20;
constexpr std::uint8_t kMeasuredValue = 1;

// The port and the exchange under way.
class Line {
public:
    explicit Line(const char* port) : fd_(::open(port, O_RDWR | O_NOCTTY | O_NONBLOCK)) {
        if (fd_ < 0) return;
        termios t{};
        ::tcgetattr(fd_, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(fd_, TCSANOW, &t);
    }
    ~Line() {
        if (fd_ >= 0) ::close(fd_);
    }
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    int Fd() const { return fd_; }

    // The next request of the pair; false when it could not be written.
    bool Send() {
        const bool request = exchanges_ % 2 == 0;
        const std::uint8_t code =
            request ? comm::KommandoMesswertAnfrage : comm::KommandoMesswertErgebnis;
        const comm::Kommandozeile* row = comm::ZeileFuer(code);
        const std::array<std::uint8_t, 1> value{kMeasuredValue};
        comm::Puffer telegram{};
        const std::optional<std::uint8_t> length = comm::AnfrageAufbauen(
            telegram, row->drahtS,
            request ? std::span<const std::uint8_t>(value) : std::span<const std::uint8_t>());
        answerLength_ = row->antwort.grund;
        received_ = 0;
        ++exchanges_;
        ::tcflush(fd_, TCIFLUSH);
        const auto bytes = static_cast<std::size_t>(length.value_or(0)) + 3;
        return ::write(fd_, telegram.data(), bytes) == static_cast<ssize_t>(bytes);
    }

    // Reads what came; true once the answer is whole.
    bool Take() {
        std::array<std::uint8_t, 512> buffer{};
        const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
        if (n > 0) received_ += static_cast<std::size_t>(n);
        if (!comm::AntwortVollstaendig(received_, answerLength_)) return false;
        ++answers_;
        return true;
    }

    void Report() const { std::fprintf(stderr, "%d exchanges %d answers\n", exchanges_, answers_); }

private:
    int fd_;
    std::uint8_t answerLength_ = 0;
    std::size_t received_ = 0;
    int exchanges_ = 0;
    int answers_ = 0;
};

int PlainLoop(Line& line, int seconds) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < end) {
        if (!line.Send()) return 1;
        const auto deadline = Clock::now() + std::chrono::milliseconds(kAnswerWaitMs);
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd watch{line.Fd(), POLLIN, 0};
            if (left.count() <= 0 || ::poll(&watch, 1, static_cast<int>(left.count())) <= 0) break;
            if (line.Take()) break;
        }
        ::poll(nullptr, 0, kPauseMs);
    }
    line.Report();
    return 0;
}

int QtLoop(Line& line, int seconds, int argc, char** argv) {
    QApplication app(argc, argv);
    QTimer answerWait;
    QTimer pause;
    for (QTimer* timer : {&answerWait, &pause}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    QSocketNotifier input(line.Fd(), QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        if (line.Take() && answerWait.isActive()) {
            answerWait.stop();
            pause.start(kPauseMs);
        }
    });
    QObject::connect(&answerWait, &QTimer::timeout, [&] { pause.start(kPauseMs); });
    QObject::connect(&pause, &QTimer::timeout, [&] {
        if (!line.Send()) app.exit(1);
        answerWait.start(kAnswerWaitMs);
    });
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    pause.start(0);
    const int result = app.exec();
    line.Report();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s plain|qt PORT SECONDS\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const int seconds = std::atoi(argv[3]);
    Line line(argv[2]);
    if (line.Fd() < 0 || seconds <= 0 || (mode != "plain" && mode != "qt")) {
        std::fprintf(stderr, "cannot run %s on %s for %s s\n", argv[1], argv[2], argv[3]);
        return 2;
    }
    return mode == "plain" ? PlainLoop(line, seconds) : QtLoop(line, seconds, argc, argv);
}
