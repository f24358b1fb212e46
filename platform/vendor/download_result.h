#pragma once
// The non-zero results of the CAN library stand-in's download routines, one per cause, so that
// the abort report of a download window ("AufrufNr/canretval:") says what went wrong. They lie
// above the telegram routines' results (frame_transport.h).
#include <cstdint>

namespace platform::vendor::download_result {

// Start: nothing was sent.
inline constexpr std::int32_t kNoTextEnd = 20;       // no "@" (or a zero byte before it)
inline constexpr std::int32_t kUnreadableFile = 21;  // missing, unreadable or empty
inline constexpr std::int32_t kUnknownNumber = 22;   // a block number no target has
inline constexpr std::int32_t kFileTooLarge = 23;    // its blocks would reach the end address
inline constexpr std::int32_t kAlreadyRunning = 24;  // a download runs already

// Progress polls.
inline constexpr std::int32_t kNoDownload = 30;  // nothing started (or another kind)
inline constexpr std::int32_t kFinished = 31;    // a block download past its 100 %
inline constexpr std::int32_t kBusy = 32;        // a telegram answered busy 16 times in a row
inline constexpr std::int32_t kRefused = 33;     // refused 3 times in a row
inline constexpr std::int32_t kNoAnswer = 34;    // no answer within 2 s, twice
inline constexpr std::int32_t kBadAnswer = 35;   // a spoiled answer twice
inline constexpr std::int32_t kNotAllowed = 36;  // status 4
inline constexpr std::int32_t kAbandoned = 37;   // an engine frame or the de-init came between

// Build of the slot file: nothing was written.
inline constexpr std::int32_t kNoSlotFile = 40;
inline constexpr std::int32_t kSlotTwice = 41;
inline constexpr std::int32_t kSlotFileTooLong = 42;  // longer than its slot
inline constexpr std::int32_t kUnreadableFolder = 43;
inline constexpr std::int32_t kWriteFailed = 44;

}  // namespace platform::vendor::download_result
