#pragma once
// One download of the CAN library stand-in: the file goes out as the serial route sends it
// (pause, header write and commit, blocks, end block, the head's time after the first block),
// one telegram at a time. It works only when called: each call takes what has arrived and
// sends what is due, so it needs no thread or timer, only the time of the call.
//
// A telegram answered busy goes again after a pause, up to 15 times in a row; a refused one
// goes again twice, one with a spoiled or missing answer (2 s) once. Beyond that, or on status
// 4 (not allowed), the download fails with the code of its cause.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/byte_channel.h"
#include "platform/vendor/download_target.h"
#include "platform/vendor/frame_transport.h"

namespace platform::vendor {

class BlockDownload {
public:
    static constexpr std::int64_t kPauseBeforeHeaderMs = 2000;
    // From the header write to the block after the first (the head erases meanwhile).
    static constexpr std::int64_t kFirstBlockWaitMs = 4000;
    static constexpr std::int64_t kAnswerTimeoutMs = 2000;
    static constexpr std::int64_t kBusyPauseMs = 500;
    static constexpr int kBusyRetries = 15;
    static constexpr int kRefusedRetries = 2;
    static constexpr int kSpoiledRetries = 1;
    // The controllers that take downloads over this library are reached at node 1.
    static constexpr std::uint8_t kHeadNode = 1;

    BlockDownload(DownloadTarget target, Bytes file, std::int64_t nowMs);

    // Takes the answer when it has come (or timed out) and sends the next telegram when due.
    void Work(FrameTransport& line, std::int64_t nowMs);
    // An engine frame ends the download; it goes out once no answer is outstanding any more
    // (frames written meanwhile follow in order).
    void Abandon(Bytes engineFrame, FrameTransport& line);
    // Without a frame to send.
    void Abandon();
    // The line closes: nothing is outstanding any more.
    void Drop();

    // Acknowledged blocks in percent, the end block counted: 100 only after its answer.
    std::uint8_t Percent() const;
    std::optional<std::int32_t> Failure() const { return failure_; }
    // The download's telegrams hold the line: the engine's reads see nothing meanwhile.
    bool HoldsLine() const { return outstanding_.has_value() || (!done_ && !failure_); }

private:
    enum class Step { Header, Commit, Block };
    enum class Outcome { Done, Busy, Refused, NotAllowed, Bad, Missing };

    struct Outstanding {
        std::uint8_t command = 0;
        std::int64_t sentMs = 0;
    };

    void Send(FrameTransport& line, std::int64_t nowMs);
    void Evaluate(Outcome outcome, std::int64_t nowMs);
    void Acknowledged(std::int64_t nowMs);
    void Fail(std::int32_t code) { failure_ = code; }
    std::size_t DataBlocks() const;

    DownloadTarget target_;
    Bytes file_;
    Step step_ = Step::Header;
    std::size_t index_ = 0;  // block being sent; DataBlocks() is the end block
    std::size_t acknowledged_ = 0;
    std::int64_t sendAtMs_ = 0;
    std::int64_t headerSentMs_ = 0;
    std::optional<Outstanding> outstanding_;
    Bytes answer_;
    int busy_ = 0;
    int refused_ = 0;
    int spoiled_ = 0;
    bool done_ = false;
    std::optional<std::int32_t> failure_;
    std::vector<Bytes> engineFrames_;  // in the order written
};

}  // namespace platform::vendor
