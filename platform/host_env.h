#pragma once
// Where the tool keeps its host-side files: $ZORVIK_HOME (default ~/.zorvik), with the drive
// folders (drive_c …), the COM port links (dosdevices/comN) and the settings files below it.
// Passed around as a value so that every test can point the program at a folder of its own.
#include <filesystem>
#include <utility>

namespace platform {

class HostEnv {
public:
    explicit HostEnv(std::filesystem::path home) : home_(std::move(home)) {}
    // $ZORVIK_HOME when set and not empty, else $HOME/.zorvik (the passwd entry when $HOME is
    // unset).
    static HostEnv FromEnvironment();

    const std::filesystem::path& Home() const { return home_; }
    // The folder that stands for a drive root: drive_c for 'C' or 'c'.
    std::filesystem::path DriveFolder(char letter) const;
    std::filesystem::path DosDevicesFolder() const { return home_ / "dosdevices"; }
    std::filesystem::path SettingsFolder() const { return home_ / "settings"; }

private:
    std::filesystem::path home_;
};

}  // namespace platform
