// make-firmware-samples: lays sample firmware sources, damaged variants, converter inputs and
// download images into an install tree, for trying the converters and the download windows
// without real firmware (which must never be shipped: see firmware_samples.h).
//
//   make-firmware-samples [--home DIR] [--date YYYYMMDD]
//
// DIR defaults to $ZORVIK_HOME (else ~/.zorvik); the images are named with today's date unless
// --date gives another. Other files of the tree are left alone.
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/host_env.h"
#include "tools/make-firmware-samples/firmware_samples.h"

int main(int argc, char** argv) {
    std::string home;
    platform::CalendarDate date = platform::LocalToday();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--home" && i + 1 < argc) {
            home = argv[++i];
        } else if (arg == "--date" && i + 1 < argc && std::string(argv[i + 1]).size() == 8) {
            const std::string d = argv[++i];
            date = {std::stoi(d.substr(0, 4)), std::stoi(d.substr(4, 2)),
                    std::stoi(d.substr(6, 2))};
        } else {
            std::cerr << "usage: make-firmware-samples [--home DIR] [--date YYYYMMDD]\n";
            return 2;
        }
    }
    try {
        const platform::HostEnv env =
            home.empty() ? platform::HostEnv::FromEnvironment() : platform::HostEnv(home);
        for (const firmware_samples::Written& w : firmware_samples::WriteSamples(env, date))
            std::cout << "sample " << w.what << ": " << w.path.string() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "make-firmware-samples: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
