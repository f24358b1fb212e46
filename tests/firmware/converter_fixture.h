#pragma once
// A started program with the firmware windows registered, a supervisor logged in and a fixed
// date; open dialogs are answered with a folder and names the test chooses.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "firmware/firmware_windows.h"
#include "platform/host_files.h"
#include "state/programm.h"
#include "tests/shell/shell_fixture.h"
#include "ui/request.h"

class ConverterTest : public ShellTest {
protected:
    static constexpr platform::CalendarDate kHeute{2026, 3, 12};

    void SetUp() override {
        firmware::FirmwareFensterRegistrieren(A());
        A().KalenderSetzen([] { return kHeute; });
        Starten();
        P().shell.SupervisorAktiv = state::kWahr;
        app.SetRequestAnswerer([this](ui::Request& r) {
            if (r.Kind() != ui::RequestKind::OpenFile) return;
            letzterDialog = {r.initDir, r.filter, r.flags};
            if (auswahlNamen.empty()) {
                r.Cancel();
            } else {
                r.AcceptFiles(auswahlOrdner, auswahlNamen);
            }
        });
    }

    void Menue(const char* name) { Haupt().Menues().Klick(name); }

    // The next dialogs answer with these.
    void Waehlen(std::string ordner, std::vector<std::string> namen) {
        auswahlOrdner = std::move(ordner);
        auswahlNamen = std::move(namen);
    }

    // A system folder below the machine data and its host folder.
    static std::string Ordner(const std::string& unter) {
        return "C:\\Quorvell\\Zorvik_Service\\maschinendaten\\" + unter;
    }
    std::filesystem::path HostOrdner(const std::string& unter) {
        std::filesystem::path p = A().HostPfad(Ordner(unter));
        std::filesystem::create_directories(p);
        return p;
    }
    void Schreiben(const std::filesystem::path& datei, const std::string& inhalt) {
        std::filesystem::create_directories(datei.parent_path());
        std::ofstream(datei, std::ios::binary) << inhalt;
    }
    // Files of a folder with this extension (upper case), by name.
    static std::vector<std::string> Dateien(const std::filesystem::path& ordner,
                                            const std::string& endung) {
        std::vector<std::string> namen;
        for (const auto& e : std::filesystem::directory_iterator(ordner)) {
            if (e.path().extension() == endung) namen.push_back(e.path().filename().string());
        }
        std::sort(namen.begin(), namen.end());
        return namen;
    }
    // Closes the message box once it shows `text`; true after it did.
    void SchliessenWenn(const std::string& text) {
        Wenn(text, [this, text] {
            gezeigt.push_back(text);
            Box().CloseByUser();
        });
    }

    struct Dialog {
        std::string initDir;
        std::string filter;
        long flags = 0;
    };
    Dialog letzterDialog;
    std::vector<std::string> gezeigt;
    std::string auswahlOrdner;
    std::vector<std::string> auswahlNamen;
};
