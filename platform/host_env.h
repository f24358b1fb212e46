#pragma once
// Where the tool keeps its host-side files: $ZORVIK_HOME (default ~/.zorvik), with the drive
// folders (drive_c …), the COM port links (dosdevices/comN) and the settings files below it.
// Passed around as a value so that every test can point the program at a folder of its own.
#include <filesystem>

namespace platform {

class HostEnv {
public:
    // A relative home is taken from the current folder once, here: every path below it is then
    // absolute, as the paths that file dialogs and folder listings hand back are, so the two
    // compare.
    explicit HostEnv(const std::filesystem::path& home);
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
