/*
 * Keeps a bounded record of library calls and renders each as one line of text. Add is the only
 * way in, and Named picks out the calls of one routine, oldest first.
 */
#include "platform/vendor/library_call.h"

namespace platform::vendor {

namespace {

std::string Quoted(const std::vector<std::uint8_t>& bytes) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out = "\"";
    for (std::uint8_t b : bytes) {
        // A quote inside the bytes is escaped too, so that it cannot look like the end of the
        // text; a backslash stays as it is.
        if (b >= 0x20 && b < 0x7F && b != '"') {
            out += static_cast<char>(b);
        } else {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        }
    }
    return out + "\"";
}

}  // namespace

std::string LibraryCall::ToString() const {
    std::string out = name + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) out += ", ";
        if (const auto* number = std::get_if<std::int64_t>(&args[i])) {
            out += std::to_string(*number);
        } else {
            out += Quoted(std::get<std::vector<std::uint8_t>>(args[i]));
        }
    }
    return out + ") = " + std::to_string(result);
}

void CallLog::Add(LibraryCall call) {
    // Dropping the oldest before adding keeps the size at kCapacity or below.
    if (calls_.size() == kCapacity) calls_.pop_front();
    calls_.push_back(std::move(call));
}

std::vector<LibraryCall> CallLog::Named(std::string_view name) const {
    std::vector<LibraryCall> out;
    for (const LibraryCall& call : calls_) {
        if (call.name == name) out.push_back(call);
    }
    return out;
}

}  // namespace platform::vendor
