#pragma once
// The recording window "Start Messwertaufzeichnung": arms and disarms the testers' measured-value
// recording, sets the base name of the record file and the recording interval. It only sets the
// shared recording values (tester::Messwertaufzeichnung); the testers read them when they open
// their record file and at every wrap of their slot cycle.
//
// Arming or disarming clears MesswertDateiOffen: the tester's record file counts as closed from
// then on (it closes it itself and writes no line into it), and while recording is armed its next
// wrap opens a new file; the old one is kept. No other file of the tool is touched.
//
// The note under the name says what the testers make of it: the standard and hybrid testers take
// the name as it stands, the others append the machine's name and the date (message (42, 11)).
//
// Interval: option 0 records every value, option 1 about one cycle per second, option 2 ten
// times the number in `Frequenz` seconds; a number above 3000 or below 0 empties the box (raster
// 0). Editing `Frequenz` unselects the options; the new number counts when option 2 is chosen
// again. A text that holds no number becomes " 0"; one that is a number still being typed
// ("0", "0.", "-") stays as typed, so that "0.5" can be typed key by key. The window unloads when
// closed; its first activation after loading lays it out and resets the base name to "MwDatei".
#include <cstdint>
#include <string>

#include "ui/controls.h"

namespace shell {
class Anwendung;
}

namespace state {
struct Texttabelle;
}

namespace tester {
struct Messwertaufzeichnung;
}

namespace diagnostics {

class frmMesswertaufzeichnung final : public ui::Form {
public:
    frmMesswertaufzeichnung(ui::App& app, shell::Anwendung& anwendung);

    ui::Frame FrameFrequenz{*this, "FrameFrequenz"};
    ui::Label LabelFrequenz{*this, "LabelFrequenz", &FrameFrequenz};
    ui::ControlArray<ui::OptionButton> f_Option{*this, "f_Option"};
    ui::TextBox Frequenz{*this, "Frequenz", &FrameFrequenz};
    ui::Label Sekunden{*this, "Sekunden", &FrameFrequenz};
    ui::Frame FrameDateiname{*this, "FrameDateiname"};
    ui::Label LabelDateiname{*this, "LabelDateiname", &FrameDateiname};
    ui::Label LabelDateizusatz{*this, "LabelDateizusatz", &FrameDateiname};
    ui::TextBox Dateiname{*this, "Dateiname", &FrameDateiname};
    ui::ControlArray<ui::CommandButton> Command{*this, "Command"};
    ui::CommandButton ok{*this, "ok"};

    void f_Option_Click(int index);
    void Frequenz_Change();
    void Dateiname_Change();
    void Command_Click(int index);
    void ok_Click();

    // Laid out since the last loading.
    bool Aktiviert() const { return aktiviert_; }

    // The recording interval in seconds from the number in `Frequenz` (ten times it, halves to
    // the even neighbour); none when the number is out of range (above 3000 or negative).
    static std::int16_t Raster(double zahl);
    // Number text as the window shows it: a leading blank unless negative (" 5", " 0.5", "-2").
    static std::string Zahlentext(double zahl);
    // The leading number of a text; 0 when it has none.
    static double Zahl(const std::string& text);
    // The text is a number, or the start of one, as a person types it: blanks, a sign, digits
    // and one decimal point, nothing else, and not empty.
    static bool ZahlImEntstehen(const std::string& text);

protected:
    void Design() override;
    void OnActivate() override;
    void OnUnload(bool& cancel) override;

private:
    void Auslegen();
    void KnoepfeZeigen();

    tester::Messwertaufzeichnung& aufzeichnung_;
    const state::Texttabelle& texte_;
    bool aktiviert_ = false;
    bool frequenzSetzen_ = false;  // the code writes `Frequenz`: its change does not unselect
};

}  // namespace diagnostics
