/*
 * Steps a file transfer through header, commit, data blocks and end block. Each Work() call first
 * settles the outstanding telegram, if there is one, and sends the next only when none is left and
 * its time has come. Evaluate() turns an answer into progress, a retry or a failure; a retry is
 * simply the unchanged step_ and index_ sent again. The first failure code stays, and no new
 * telegram follows it.
 */
#include "platform/vendor/block_download.h"

#include <algorithm>

#include "platform/vendor/download_result.h"
#include "platform/vendor/download_telegram.h"

namespace platform::vendor {

BlockDownload::BlockDownload(DownloadTarget target, Bytes file, std::int64_t nowMs)
    : target_(target), file_(std::move(file)), sendAtMs_(nowMs + kPauseBeforeHeaderMs) {}

void BlockDownload::Work(FrameTransport& line, std::int64_t nowMs) {
    if (outstanding_) {
        const Bytes arrived = line.TakeArrived();
        // An answer may arrive in pieces, so the bytes are gathered over several calls until it is
        // complete.
        answer_.insert(answer_.end(), arrived.begin(), arrived.end());
        std::optional<Outcome> outcome;
        if (answer_.size() >= kStatusAnswerBytes) {
            switch (ReadStatusAnswer(outstanding_->command, answer_)) {
                case AnswerKind::Done: outcome = Outcome::Done; break;
                case AnswerKind::Busy: outcome = Outcome::Busy; break;
                case AnswerKind::Refused: outcome = Outcome::Refused; break;
                case AnswerKind::NotAllowed: outcome = Outcome::NotAllowed; break;
                case AnswerKind::Bad: outcome = Outcome::Bad; break;
            }
        } else if (nowMs - outstanding_->sentMs >= kAnswerTimeoutMs) {
            // A partly arrived answer counts as missing too. For a telegram sent at 10000 this
            // happens from 12000 on; an answer completed in that same call still counts.
            outcome = Outcome::Missing;
        }
        if (!outcome) return;
        // Cleared before the outcome is judged, so that a download failing now no longer holds the
        // line.
        outstanding_.reset();
        answer_.clear();
        if (!engineFrames_.empty()) {
            // Abandoned meanwhile: the answer is nobody's, the engine's frames go now.
            for (const Bytes& frame : engineFrames_) line.SendRaw(frame);
            engineFrames_.clear();
            return;
        }
        // Abandoned without a frame to send: the late answer has been taken off the line and
        // changes nothing.
        if (failure_) return;
        Evaluate(*outcome, nowMs);
    }
    // After a good answer sendAtMs_ is normally the present time, so the next telegram goes out in
    // the same call.
    if (done_ || failure_ || nowMs < sendAtMs_) return;
    Send(line, nowMs);
}

void BlockDownload::Abandon(Bytes engineFrame, FrameTransport& line) {
    Abandon();
    // Sending now would mix the engine's frame with the answer still due; Work() sends it once
    // that answer has come or timed out.
    if (outstanding_) {
        engineFrames_.push_back(std::move(engineFrame));
    } else {
        line.SendRaw(engineFrame);
    }
}

void BlockDownload::Abandon() {
    // A finished download stays finished, and an earlier failure keeps its own code.
    if (!done_ && !failure_) Fail(download_result::kAbandoned);
}

// Unlike Abandon(), this also forgets the outstanding telegram and the waiting frames, so
// HoldsLine() is false at once.
void BlockDownload::Drop() {
    Abandon();
    outstanding_.reset();
    engineFrames_.clear();
    answer_.clear();
}

void BlockDownload::Send(FrameTransport& line, std::int64_t nowMs) {
    Bytes frame;
    std::uint8_t command = 0;
    switch (step_) {
        case Step::Header:
            frame = HeaderWrite(kHeadNode, target_.headerCode);
            command = kWriteRequest;
            // Set again when the header is repeated, so the wait after the first block counts from
            // the latest header write.
            headerSentMs_ = nowMs;
            break;
        case Step::Commit:
            frame = HeaderCommit();
            command = kWriteCommit;
            break;
        case Step::Block:
            command = target_.blockCommand;
            if (index_ == DataBlocks()) {
                frame = EndBlockRequest(command);
            } else {
                const std::size_t from = index_ * kBlockBytes;
                // The last data block carries only what is left of the file.
                const std::size_t count = std::min(kBlockBytes, file_.size() - from);
                frame =
                    BlockRequest(command, static_cast<std::uint16_t>(target_.firstAddress + index_),
                                 std::span(file_).subspan(from, count));
            }
            break;
    }
    line.TakeArrived();  // nothing that came before belongs to this telegram
    line.SendRaw(frame);
    outstanding_ = Outstanding{command, nowMs};
}

void BlockDownload::Evaluate(Outcome outcome, std::int64_t nowMs) {
    sendAtMs_ = nowMs;
    switch (outcome) {
        case Outcome::Done: Acknowledged(nowMs); return;
        case Outcome::Busy:
            // The 15 retries are allowed, and the 16th busy answer fails. Each kind of trouble has
            // its own count, and only an acknowledged telegram resets them.
            if (++busy_ > kBusyRetries) return Fail(download_result::kBusy);
            sendAtMs_ = nowMs + kBusyPauseMs;
            return;
        case Outcome::Refused:
            if (++refused_ > kRefusedRetries) return Fail(download_result::kRefused);
            return;
        case Outcome::NotAllowed: return Fail(download_result::kNotAllowed);
        case Outcome::Bad:
            if (++spoiled_ > kSpoiledRetries) return Fail(download_result::kBadAnswer);
            return;
        case Outcome::Missing:
            // Shares its count with spoiled answers: a bad answer followed by a missing one
            // already fails, with the code of the second.
            if (++spoiled_ > kSpoiledRetries) return Fail(download_result::kNoAnswer);
            return;
    }
}

void BlockDownload::Acknowledged(std::int64_t nowMs) {
    busy_ = refused_ = spoiled_ = 0;
    switch (step_) {
        case Step::Header: step_ = Step::Commit; return;
        case Step::Commit: step_ = Step::Block; return;
        case Step::Block:
            ++acknowledged_;
            if (index_ == DataBlocks()) {
                done_ = true;
                return;
            }
            // With the header sent at 2000 and the first block acknowledged at 2300, the next
            // telegram waits until 6000; an acknowledgement after 6000 adds no wait.
            if (index_ == 0 && target_.firstBlockWait)
                sendAtMs_ = std::max(nowMs, headerSentMs_ + kFirstBlockWaitMs);
            ++index_;
            return;
    }
}

std::size_t BlockDownload::DataBlocks() const {
    // Rounds up, so a partly filled last block counts as a block.
    return (file_.size() + kBlockBytes - 1) / kBlockBytes;
}

std::uint8_t BlockDownload::Percent() const {
    // Three data blocks and the end block give 25, 50, 75 and 100. Fractions are cut off, so 100
    // cannot appear early.
    return static_cast<std::uint8_t>(acknowledged_ * 100 / (DataBlocks() + 1));
}

}  // namespace platform::vendor
