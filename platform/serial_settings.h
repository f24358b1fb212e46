#pragma once
// The classic settings string of a serial port, "baud,parity,data bits,stop bits", for example
// "38400,N,8,1". Parity is one of N, E, O, M, S (either case).
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class Parity { None, Even, Odd, Mark, Space };

struct SerialSettings {
    int baud = 9600;
    Parity parity = Parity::None;
    int dataBits = 8;
    int stopBits = 1;

    // Empty for a malformed string or a value the host's serial driver cannot do: baud rates
    // 110 … 115200 of the classic list that POSIX offers, 5 to 8 data bits, 1 or 2 stop bits.
    static std::optional<SerialSettings> Parse(std::string_view text);
    std::string ToString() const;
    friend bool operator==(const SerialSettings&, const SerialSettings&) = default;
};

}  // namespace platform
