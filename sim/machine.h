#pragma once
// The simulated machine on the far end of a byte channel.
//
// It assembles requests byte by byte (both framings), looks up the handler of the command byte,
// and sends the handler's answer payload framed as AA, A, payload, checksum after its processing
// time. A request with a bad checksum, or one whose command has no handler, gets no answer, as the
// machine ignores what it cannot read. Handlers are filled in per controller family (family.h).
//
// A handler only builds its answer; what carrying out the request changes comes with the answer
// as its effect, which runs only when the answer that goes out says the request was carried out.
// So a status fault (busy, refused, not allowed) leaves the machine as it was, as a real one does.
//
// Faults for tests: spoiled answers (fault.h), silence (requests are heard and logged but neither
// carried out nor answered) and a pulled cable (nothing arrives, nothing goes out, and what was
// on its way is lost).
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/byte_channel.h"
#include "platform/scheduler.h"
#include "sim/bus_module.h"
#include "sim/fault.h"
#include "sim/machine_state.h"
#include "sim/request_parser.h"
#include "sim/telegram.h"

namespace sim {

// A handler's answer: the payload (echo, the status byte where the command has one, data) and the
// change that carrying out the request makes. Implicit from a payload, so that a handler without
// a change returns its bytes.
struct Reply {
    Reply(Bytes answer, std::function<void()> change = {})
        : payload(std::move(answer)), effect(std::move(change)) {}
    Bytes payload;
    std::function<void()> effect;
};

class Machine {
public:
    // Returns the answer, or nothing for no answer.
    using Handler = std::function<std::optional<Reply>(const Request&)>;
    using TraceSink = std::function<void(const std::string& line)>;

    Machine(platform::Scheduler& scheduler, std::shared_ptr<platform::ByteEndpoint> endpoint);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    std::int64_t NowMs() const { return scheduler_.NowMs(); }
    // For what the machine does by itself in time (a lift reaching its end switch).
    platform::Scheduler& Scheduler() { return scheduler_; }

    // Handler table, keyed by the command byte. An empty handler removes the entry.
    void SetHandler(std::uint8_t command, Handler handler);
    bool HasHandler(std::uint8_t command) const;
    // For a handler that wraps the one installed before it.
    Handler HandlerOf(std::uint8_t command) const { return handlers_[command]; }

    // The five status bytes of the status poll.
    std::uint8_t StatB(int index) const { return statB_.at(index); }
    void SetStatB(int index, std::uint8_t value) { statB_.at(index) = value; }

    // The controller's own state (identity, boot loaders, tester, bus monitor, modes).
    MachineState& State() { return state_; }
    const MachineState& State() const { return state_; }

    // Bus modules by node address.
    BusModule& Module(std::uint8_t address);  // adds the module when it is missing
    BusModule* FindModule(std::uint8_t address);
    void RemoveModule(std::uint8_t address);

    // Processing time between the last byte of a request and the first byte of its answer.
    void SetAnswerDelayMs(std::int64_t ms) { answerDelayMs_ = ms; }
    std::int64_t AnswerDelayMs() const { return answerDelayMs_; }
    // A request whose bytes stop coming for longer than this is given up (0: never).
    void SetGapTimeoutMs(std::int64_t ms) { parser_.SetGapTimeoutMs(ms); }

    // Fault injection.
    void InjectFault(const Fault& fault) { faults_.push_back(fault); }
    void ClearFaults() { faults_.clear(); }
    std::size_t ArmedFaults() const { return faults_.size(); }
    // A busy machine: each request of `command` is answered busy `answers` times in a row and
    // served when it comes once more (only commands whose answer carries a status); 0 ends it.
    void SetBusyBeforeServing(std::uint8_t command, int answers);
    void GoSilent(std::int64_t forMs = 0);  // 0: until EndSilence()
    void EndSilence();
    bool IsSilent() const;
    // Also from a request's effect (a write observer): the request is carried out, its answer
    // lost.
    void PullCable();
    void PlugCable();
    // Pulls the cable as the `nth` request of `command` (of any command when empty), counted from
    // now, arrives: that request and everything after it are lost until PlugCable, as when the
    // cable comes out in the middle of a sequence of writes.
    void PullCableAtRequest(int nth, std::optional<std::uint8_t> command = std::nullopt);
    bool CablePulled() const { return cablePulled_; }

    // What the machine heard and said, for tests; on by default.
    void SetLogging(bool on) {
        logging_ = on;
        state_.bootLoader.SetLogging(on);
    }
    const std::vector<Request>& Requests() const { return requests_; }
    // Every answer frame as it was put on the line (after faults), in order.
    const std::vector<Bytes>& Answers() const { return answers_; }
    void ClearLogs();

    // One line per telegram and per rejected or skipped run of bytes.
    void SetTrace(TraceSink sink) { trace_ = std::move(sink); }

private:
    struct Chunk {
        std::int64_t notBeforeMs;
        std::int64_t gapAfterPreviousMs;
        Bytes bytes;
    };

    void OnBytesArrived();
    bool PullPlannedAt(const Request& request);
    void Report(const RequestParser::Outcome& outcome);
    void Serve(const Request& request);
    void Answer(const Request& request, Bytes payload, const std::vector<Fault>& faults);
    std::vector<Fault> TakeFaults(std::uint8_t command);
    bool BusyThisTime(std::uint8_t command);
    void Queue(Chunk chunk);
    void SendDueChunks();
    void ArmTransmitter();
    void Trace(const std::string& line);

    platform::Scheduler& scheduler_;
    std::shared_ptr<platform::ByteEndpoint> endpoint_;
    RequestParser parser_;
    std::array<Handler, 256> handlers_;
    std::array<std::uint8_t, 5> statB_{};
    std::map<std::uint8_t, BusModule> modules_;
    MachineState state_;

    std::int64_t answerDelayMs_ = 2;
    std::vector<Fault> faults_;
    struct BusySpell {
        int answers = 0;
        int given = 0;
    };
    std::map<std::uint8_t, BusySpell> busyBeforeServing_;
    std::int64_t silentUntilMs_ = -1;
    bool cablePulled_ = false;
    struct CablePull {
        int requestsLeft = 0;
        std::optional<std::uint8_t> command;
    };
    std::optional<CablePull> plannedPull_;

    std::deque<Chunk> transmitQueue_;
    std::optional<platform::CallbackId> transmitTimer_;
    std::int64_t lastSentMs_ = 0;

    bool logging_ = true;
    std::vector<Request> requests_;
    std::vector<Bytes> answers_;
    TraceSink trace_;
};

}  // namespace sim
