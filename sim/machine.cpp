/*
 * Runs a simulated controller on a byte endpoint: it parses requests, has handlers answer them and
 * sends the answers on time. Arriving bytes go through the parser, and a complete request passes
 * the planned cable pull before Serve calls its handler. Serve then applies the faults, runs the
 * effect and hands the payload to Answer, which frames it and cuts it into chunks. The chunks wait
 * in one queue that a single scheduler timer empties. Pulling the cable can happen in the middle
 * of this path, so the callers check cablePulled_ or the result after each step that may do it.
 */
#include "sim/machine.h"

#include <algorithm>
#include <limits>

namespace sim {
namespace {

// These faults overwrite the status byte, so TakeFaults applies them only to answers that carry
// one.
bool IsStatusFault(FaultKind kind) {
    return kind == FaultKind::AnswerBusy || kind == FaultKind::AnswerRefused ||
           kind == FaultKind::AnswerNotAllowed || kind == FaultKind::AnswerStatus;
}

bool HasFault(const std::vector<Fault>& faults, FaultKind kind) {
    return std::any_of(faults.begin(), faults.end(),
                       [kind](const Fault& fault) { return fault.kind == kind; });
}

// The status the first status fault puts into the answer.
std::optional<std::uint8_t> StatusOf(const std::vector<Fault>& faults) {
    // The first in list order wins. Further status faults that TakeFaults handed over with it are
    // used up as well, without showing.
    for (const Fault& fault : faults) {
        switch (fault.kind) {
            case FaultKind::AnswerBusy: return kStatusBusy;
            case FaultKind::AnswerRefused: return kStatusRefused;
            case FaultKind::AnswerNotAllowed: return kStatusNotAllowed;
            case FaultKind::AnswerStatus: return fault.status;
            default: break;
        }
    }
    return std::nullopt;
}

}  // namespace

Machine::Machine(platform::Scheduler& scheduler, std::shared_ptr<platform::ByteEndpoint> endpoint)
    : scheduler_(scheduler), endpoint_(std::move(endpoint)) {
    endpoint_->SetOnReceive([this] { OnBytesArrived(); });
}

Machine::~Machine() {
    // The receive callback and the timer both hold `this`, so both must be gone before the object
    // is.
    endpoint_->SetOnReceive({});
    if (transmitTimer_) scheduler_.Cancel(*transmitTimer_);
}

void Machine::SetHandler(std::uint8_t command, Handler handler) {
    handlers_[command] = std::move(handler);
}

bool Machine::HasHandler(std::uint8_t command) const {
    return static_cast<bool>(handlers_[command]);
}

BusModule& Machine::Module(std::uint8_t address) {
    // Creates the module on first use, unlike FindModule, which gives null for an unknown address.
    return modules_.try_emplace(address, address).first->second;
}

BusModule* Machine::FindModule(std::uint8_t address) {
    auto it = modules_.find(address);
    return it == modules_.end() ? nullptr : &it->second;
}

void Machine::RemoveModule(std::uint8_t address) { modules_.erase(address); }

void Machine::SetBusyBeforeServing(std::uint8_t command, int answers) {
    if (answers <= 0) {
        busyBeforeServing_.erase(command);
    } else {
        busyBeforeServing_[command] = {answers, 0};
    }
}

// With two busy answers set, a command goes busy, busy, served, and then the same again, because
// the count returns to 0 after each served answer.
bool Machine::BusyThisTime(std::uint8_t command) {
    const auto it = busyBeforeServing_.find(command);
    if (it == busyBeforeServing_.end() || !AnswerCarriesStatus(command)) return false;
    BusySpell& spell = it->second;
    if (spell.given < spell.answers) {
        ++spell.given;
        return true;
    }
    spell.given = 0;
    return false;
}

void Machine::GoSilent(std::int64_t forMs) {
    // Zero or a negative time means silence until EndSilence is called.
    silentUntilMs_ =
        forMs > 0 ? scheduler_.NowMs() + forMs : std::numeric_limits<std::int64_t>::max();
    Trace("-- silent");
}

void Machine::EndSilence() {
    silentUntilMs_ = -1;
    Trace("-- no longer silent");
}

bool Machine::IsSilent() const { return scheduler_.NowMs() < silentUntilMs_; }

void Machine::PullCable() {
    cablePulled_ = true;
    // The timer is cancelled and also reset, because ArmTransmitter takes a set timer for a
    // running one and would never send again after the cable is back. The parser forgets its half
    // frame, so bytes from before the pull cannot join those that come after it.
    if (transmitTimer_) scheduler_.Cancel(*transmitTimer_);
    transmitTimer_.reset();
    transmitQueue_.clear();
    endpoint_->DiscardOutput();
    endpoint_->DiscardInput();
    parser_.Reset();
    Trace("-- cable pulled");
}

void Machine::PlugCable() {
    cablePulled_ = false;
    endpoint_->DiscardInput();
    Trace("-- cable plugged in");
}

void Machine::PullCableAtRequest(int nth, std::optional<std::uint8_t> command) {
    // A count of zero or less cancels a planned pull.
    plannedPull_ = nth > 0 ? std::optional<CablePull>(CablePull{nth, command}) : std::nullopt;
}

bool Machine::PullPlannedAt(const Request& request) {
    if (!plannedPull_ || (plannedPull_->command && *plannedPull_->command != request.command))
        return false;
    // With nth 3 and a command given, two such requests are served and the third pulls the cable
    // unserved. Other commands do not count; without a command each request does.
    if (--plannedPull_->requestsLeft > 0) return false;
    plannedPull_.reset();
    PullCable();
    return true;
}

void Machine::ClearLogs() {
    requests_.clear();
    answers_.clear();
}

void Machine::OnBytesArrived() {
    // Reads before looking at the cable, so bytes that arrive while it is pulled are taken out and
    // lost, not served later.
    const Bytes bytes = endpoint_->ReadAll();
    if (cablePulled_ || bytes.empty()) return;
    std::vector<RequestParser::Outcome> outcomes;
    parser_.Feed(bytes, scheduler_.NowMs(), outcomes);
    for (const auto& outcome : outcomes) {
        if (outcome.kind == RequestParser::Outcome::Kind::Complete) {
            // Also drops the requests that arrived in the same batch after this one.
            if (PullPlannedAt(outcome.request)) return;
            Serve(outcome.request);
            if (cablePulled_) return;  // a handler pulled it: what followed is lost
        } else {
            Report(outcome);
        }
    }
}

void Machine::Report(const RequestParser::Outcome& outcome) {
    using Kind = RequestParser::Outcome::Kind;
    switch (outcome.kind) {
        case Kind::BadChecksum: Trace("-- bad checksum, ignored: " + ToHex(outcome.bytes)); break;
        case Kind::Malformed: Trace("-- malformed frame, ignored: " + ToHex(outcome.bytes)); break;
        case Kind::Abandoned:
            Trace("-- incomplete frame, given up: " + ToHex(outcome.bytes));
            break;
        case Kind::Skipped: Trace("-- skipped: " + ToHex(outcome.bytes)); break;
        case Kind::Complete: break;
    }
}

void Machine::Serve(const Request& request) {
    // Logged before any check, so the log also holds requests that get no answer.
    if (logging_) requests_.push_back(request);
    // The greeting handler reads the time of the request before this one.
    struct LastHeard {
        RouteState& route;
        std::int64_t at;
        // A destructor stores the time, so the early returns for silence, an unknown command or a
        // missing answer are covered too.
        ~LastHeard() { route.lastHeardMs = at; }
    } lastHeard{state_.identity.route, request.atMs};
    if (trace_) {
        std::string line = "-> " + ToHex(request.raw);
        if (request.framing == Framing::SevenBit) {
            Bytes payload(request.data.size() + 1);
            payload[0] = request.command;
            std::copy(request.data.begin(), request.data.end(), payload.begin() + 1);
            line += "  (7-bit: " + ToHex(payload) + ")";
        }
        Trace(line);
    }
    if (IsSilent()) {
        Trace("-- silent, no answer");
        return;
    }
    const Handler& handler = handlers_[request.command];
    if (!handler) {
        // Unknown to this machine: it stays quiet, and the tool runs into its answer time-out.
        Trace("-- unknown command " + std::to_string(request.command) + ", no answer");
        return;
    }
    // Runs before the faults are known. What the handler changes itself stays even if the answer
    // is refused or ignored; work that must not happen then belongs in the reply's effect.
    std::optional<Reply> reply = handler(request);
    if (!reply || reply->payload.empty()) {
        Trace("-- no answer");
        return;
    }
    // Taken only once there is an answer to spoil, so silence and unknown commands use up no
    // fault.
    const std::vector<Fault> faults = TakeFaults(request.command);
    if (HasFault(faults, FaultKind::Silent)) {
        Trace("-- ignored, no answer");
        return;
    }
    Bytes payload = std::move(reply->payload);
    std::optional<std::uint8_t> status = StatusOf(faults);
    // Asked only without a status fault, so such a fault does not use up one of the planned busy
    // answers.
    if (!status && BusyThisTime(request.command)) status = kStatusBusy;
    if (status) {
        // Answered with another status: not carried out. The length stays what the tool waits for.
        payload.resize(std::max<std::size_t>(payload.size(), 2));
        payload[1] = *status;
        // A bus configuration answer, for example, keeps its 27 bytes of payload, with zeros from
        // the third on.
        std::fill(payload.begin() + 2, payload.end(), 0);
        Trace("-- status " + std::to_string(*status) + ", not carried out");
    } else if (reply->effect) {
        // Runs before Answer looks at DropAnswer: a dropped answer means the request was carried
        // out and the tool does not hear of it, while Silent returned above without carrying it
        // out.
        reply->effect();
        // Pulled while carrying it out (a test's write observer): done, but the answer is lost.
        if (cablePulled_) return;
    }
    Answer(request, std::move(payload), faults);
}

// Picks the faults for one answer in three passes: count down and find the active ones, look for
// one that suppresses the answer, then split the list into taken and kept. Call it once per
// answer, because it changes the counters. The kept faults stay in their order, on which StatusOf
// and Answer depend.
std::vector<Fault> Machine::TakeFaults(std::uint8_t command) {
    const bool carriesStatus = AnswerCarriesStatus(command);
    auto applies = [&](const Fault& fault) {
        if (fault.command && *fault.command != command) return false;
        return !IsStatusFault(fault.kind) || carriesStatus;
    };
    // A fault that still lets answers pass counts this one and spoils nothing yet.
    std::vector<bool> active(faults_.size());
    for (std::size_t i = 0; i < faults_.size(); ++i) {
        if (!applies(faults_[i])) continue;
        // With `after` 2, two matching answers pass untouched and the third is spoiled.
        if (faults_[i].after > 0) {
            --faults_[i].after;
        } else {
            active[i] = true;
        }
    }
    // A silenced or dropped answer spoils nothing else: the other faults wait for the next one.
    std::optional<FaultKind> suppressing;
    // Silent is looked for first, so it wins over DropAnswer when both are active.
    for (FaultKind kind : {FaultKind::Silent, FaultKind::DropAnswer}) {
        for (std::size_t i = 0; i < faults_.size() && !suppressing; ++i) {
            if (active[i] && faults_[i].kind == kind) suppressing = kind;
        }
    }
    std::vector<Fault> taken;
    std::vector<Fault> kept;
    for (std::size_t i = 0; i < faults_.size(); ++i) {
        Fault& fault = faults_[i];
        const bool wanted =
            suppressing ? fault.kind == *suppressing
                        : fault.kind != FaultKind::Silent && fault.kind != FaultKind::DropAnswer;
        if (active[i] && wanted) {
            taken.push_back(fault);
            // The copy is taken before the count goes down. With `times` 2 the fault is kept once
            // more with 1 left and disappears after its second use; a persistent one is never
            // counted.
            if (fault.times != kPersistent && --fault.times <= 0) continue;
        }
        kept.push_back(fault);
    }
    faults_ = std::move(kept);
    return taken;
}

void Machine::Answer(const Request& request, Bytes payload, const std::vector<Fault>& faults) {
    if (HasFault(faults, FaultKind::DropAnswer)) {
        Trace("-- answer dropped");
        return;
    }
    if (HasFault(faults, FaultKind::WrongEcho))
        payload[0] = static_cast<std::uint8_t>(request.command + 1);
    // Echo, status and module come first; the address (low byte) follows.
    constexpr std::size_t kAddressEcho = 3;
    if (HasFault(faults, FaultKind::StrayAddress) && payload.size() > kAddressEcho)
        ++payload[kAddressEcho];
    // The wrong echo and the stray address are already in the payload, so the frame is built
    // around them. The checksum fault comes afterwards and flips the last byte of the finished
    // frame.
    Bytes frame = FrameAnswer(payload);
    if (HasFault(faults, FaultKind::CorruptChecksum)) frame.back() ^= 0xFF;

    std::int64_t delayMs = answerDelayMs_;
    std::size_t pieceSize = frame.size();
    std::int64_t gapMs = 0;
    // Several delays add up, while the last split sets size and gap. Truncation works on the
    // framed bytes and can leave none, in which case nothing is queued.
    for (const Fault& fault : faults) {
        if (fault.kind == FaultKind::TruncateAnswer)
            frame.resize(std::min(fault.bytes, frame.size()));
        if (fault.kind == FaultKind::DelayAnswer) delayMs += fault.ms;
        if (fault.kind == FaultKind::SplitAnswer) {
            // At least one byte per piece, or the loop that cuts the frame would not advance. A
            // frame of 10 bytes split by 4 goes out as 4, 4 and 2.
            pieceSize = std::max<std::size_t>(fault.bytes, 1);
            gapMs = fault.ms;
        }
    }
    // Logs what goes on the line, after truncation, as one entry even when the answer is split.
    if (logging_) answers_.push_back(frame);
    Trace("<- " + ToHex(frame));

    const std::int64_t firstAtMs = scheduler_.NowMs() + delayMs;
    for (std::size_t at = 0; at < frame.size(); at += pieceSize) {
        const std::size_t end = std::min(frame.size(), at + pieceSize);
        Bytes piece(frame.begin() + at, frame.begin() + end);
        // Only the first piece has a clock time; the others count their gap from when the piece
        // before them was really sent, so a late start shifts them all.
        Queue(at == 0 ? Chunk{firstAtMs, 0, std::move(piece)} : Chunk{0, gapMs, std::move(piece)});
    }
}

// Answers leave one after the other: a later answer never overtakes or cuts into an earlier one.
void Machine::Queue(Chunk chunk) {
    transmitQueue_.push_back(std::move(chunk));
    ArmTransmitter();
}

void Machine::SendDueChunks() {
    // The timer that called this has fired; it must be cleared or ArmTransmitter below would
    // return without arming the next one.
    transmitTimer_.reset();
    const std::int64_t now = scheduler_.NowMs();
    while (!transmitQueue_.empty()) {
        const Chunk& chunk = transmitQueue_.front();
        // Stops at the first chunk that is not due, even if later ones are. An answer without
        // delay thus waits behind one delayed by 500 ms.
        if (std::max(chunk.notBeforeMs, lastSentMs_ + chunk.gapAfterPreviousMs) > now) break;
        endpoint_->Write(chunk.bytes);
        // Set inside the loop, so a following piece with a gap is held back at once and gets its
        // own timer.
        lastSentMs_ = now;
        transmitQueue_.pop_front();
    }
    ArmTransmitter();
}

void Machine::ArmTransmitter() {
    // A running timer already belongs to the front chunk, and new chunks join at the back, so it
    // stays right.
    if (transmitTimer_ || transmitQueue_.empty()) return;
    const Chunk& chunk = transmitQueue_.front();
    // Must stay the same calculation as in SendDueChunks; an earlier time here would wake it with
    // nothing to send.
    const std::int64_t dueMs = std::max(chunk.notBeforeMs, lastSentMs_ + chunk.gapAfterPreviousMs);
    transmitTimer_ = scheduler_.At(dueMs, [this] { SendDueChunks(); });
}

void Machine::Trace(const std::string& line) {
    if (trace_) trace_(line);
}

}  // namespace sim
