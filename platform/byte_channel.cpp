#include "platform/byte_channel.h"

#include <algorithm>
#include <deque>
#include <stdexcept>

namespace platform {

namespace {

// One end of an in-process pair. Bytes written here wait in this end's output until their
// arrival time, then move into the peer's input. Line time is counted exactly in units of
// 1/(baud * 1000) s, so that a millisecond is `baud` units and a byte `bitsPerByte * 1000`
// units; long transfers thus do not drift from rounding the byte time.
class ChannelEndpoint final : public ByteEndpoint,
                              public std::enable_shared_from_this<ChannelEndpoint> {
public:
    ChannelEndpoint(Scheduler& scheduler, LineModel line) : scheduler_(scheduler), line_(line) {}

    void Connect(const std::shared_ptr<ChannelEndpoint>& peer) { peer_ = peer; }

    void Write(const Bytes& data) override {
        if (data.empty()) return;
        if (line_.enabled) {
            QueueOnLine(data);
        } else {
            const std::int64_t now = scheduler_.NowMs();
            for (std::uint8_t byte : data) output_.push_back({now, byte});
            scheduler_.Post(DeliveryCallback());
        }
    }

    Bytes ReadAll() override {
        Bytes taken;
        taken.swap(input_);
        return taken;
    }

    std::size_t Available() const override { return input_.size(); }
    std::size_t Pending() const override { return output_.size(); }
    void DiscardInput() override { input_.clear(); }

    // Drops every byte that has not arrived, including the one on the line; the line is free
    // at once.
    void DiscardOutput() override {
        output_.clear();
        lineFreeUnit_ = 0;
        for (const auto& [ms, id] : deliveries_) scheduler_.Cancel(id);
        deliveries_.clear();
    }

    void SetOnReceive(std::function<void()> fn) override { onReceive_ = std::move(fn); }

    bool HungUp() const override { return farEndGone_; }
    void HangUp() override {
        DiscardOutput();
        if (auto peer = peer_.lock()) peer->FarEndGone();
        peer_.reset();
    }

private:
    struct InFlight {
        std::int64_t arrivalMs;
        std::uint8_t byte;
    };

    void QueueOnLine(const Bytes& data) {
        const std::int64_t unitsPerMs = line_.baud;
        const std::int64_t unitsPerByte = std::int64_t{line_.bitsPerByte} * 1000;
        // A byte starts when the line is free: behind the bytes still queued, else now.
        std::int64_t unit = std::max(lineFreeUnit_, scheduler_.NowMs() * unitsPerMs);
        for (std::uint8_t byte : data) {
            unit += unitsPerByte;
            const std::int64_t arrivalMs = (unit + unitsPerMs - 1) / unitsPerMs;  // at or after
            // One delivery per millisecond that has arrivals.
            if (output_.empty() || output_.back().arrivalMs != arrivalMs)
                deliveries_.push_back({arrivalMs, scheduler_.At(arrivalMs, DeliveryCallback())});
            output_.push_back({arrivalMs, byte});
        }
        lineFreeUnit_ = unit;
    }

    std::function<void()> DeliveryCallback() {
        // Either end may be gone by the time the loop runs this.
        return [weakSelf = weak_from_this()] {
            if (auto self = weakSelf.lock()) self->DeliverArrived();
        };
    }

    void DeliverArrived() {
        const std::int64_t now = scheduler_.NowMs();
        while (!deliveries_.empty() && deliveries_.front().first <= now) deliveries_.pop_front();
        Bytes arrived;
        while (!output_.empty() && output_.front().arrivalMs <= now) {
            arrived.push_back(output_.front().byte);
            output_.pop_front();
        }
        if (arrived.empty()) return;
        if (auto peer = peer_.lock()) peer->Receive(arrived);
    }

    // Told from the loop, as a descriptor that hangs up turns readable.
    void FarEndGone() {
        farEndGone_ = true;
        peer_.reset();
        scheduler_.Post([weakSelf = weak_from_this()] {
            auto self = weakSelf.lock();
            if (!self) return;
            if (std::function<void()> handler = self->onReceive_) handler();
        });
    }

    void Receive(const Bytes& bytes) {
        input_.insert(input_.end(), bytes.begin(), bytes.end());
        // A copy, so that the handler may replace itself.
        if (std::function<void()> handler = onReceive_) handler();
    }

    Scheduler& scheduler_;
    const LineModel line_;
    std::weak_ptr<ChannelEndpoint> peer_;
    Bytes input_;
    std::deque<InFlight> output_;
    std::int64_t lineFreeUnit_ = 0;
    std::deque<std::pair<std::int64_t, CallbackId>> deliveries_;
    std::function<void()> onReceive_;
    bool farEndGone_ = false;
};

}  // namespace

std::pair<std::shared_ptr<ByteEndpoint>, std::shared_ptr<ByteEndpoint>> MakeChannelPair(
    Scheduler& scheduler, LineModel line) {
    if (line.enabled && (line.baud <= 0 || line.bitsPerByte <= 0))
        throw std::invalid_argument("line model needs a positive baud rate and bits per byte");
    auto a = std::make_shared<ChannelEndpoint>(scheduler, line);
    auto b = std::make_shared<ChannelEndpoint>(scheduler, line);
    a->Connect(b);
    b->Connect(a);
    return {a, b};
}

}  // namespace platform
