#pragma once
// The download into a head with the 0x80000-byte image (STM32 head, hybrid-module head): the
// image tested before the head is asked into its boot loader, the boot-mode wait, one or two
// passes of the shared head block loop, the restart wait. The two windows differ in settings.
#include <optional>
#include <string>

#include "firmware/frame/download_frame.h"
#include "firmware/standard/head_block_loop.h"
#include "platform/host_files.h"

namespace firmware {

struct Kopfeinstellung {
    bool versionsregel = false;        // the group's version rule and the switch image
    bool aktivitaetsbalken = false;    // the bar moves in the boot-mode wait; StatB0 bit 5 aborts
    bool immerTakt50 = true;           // else 50 ms only on the serial route
    bool offlineAnzeigen = false;      // offline, every block shown once
    bool maschinentypPruefen = false;  // (26, 7) when the machine type differs from the choice
};

class Kopffenster : public Downloadrahmen {
public:
    ui::ComboBox Maschinentyp{*this, "Maschinentyp"};
    ui::Frame FrameSkipBlock{*this, "FrameSkipBlock"};
    ui::CheckBox AuswahlSkipBlock{*this, "AuswahlSkipBlock", &FrameSkipBlock};

    static constexpr int kAbbruchTakt = 500;

protected:
    Kopffenster(ui::App& app, shell::Anwendung& anwendung, std::string name);
    void Design() override;
    ui::Control& Zielliste() override { return Maschinentyp; }

    // From the Click of start, after the common steps: the whole head run.
    void KopfDownload(const Kopfeinstellung& e);
    // The image at `pfad` (below the machine-data folder), or nothing after its refusal was
    // shown: (22, 7), or for a file of another kind its name and (55, 7).
    bool AbbildLesen(const std::string& pfad, platform::Bytes& abbild);
    // Clears the machine picture and paints the pair `bild` / its "Mask" twin from `ordner`
    // below the install root.
    void BildMalen(const std::string& ordner, const std::string& bild);
    // A stop before anything was sent: the text acknowledged, the type list disabled.
    void Anhalten(const std::string& text);

private:
    // Asks for the boot loader and waits for it; false when the run ended meanwhile (its end
    // told).
    bool BootModusAbwarten(const Kopfeinstellung& e);
    // The version rule; nothing when the image is refused, else whether the switch image goes
    // first.
    std::optional<bool> UmschaltbildNoetig(const platform::Bytes& abbild);
    void Abgebrochen(bool unvollstaendig);
    void Fertiggestellt(bool umschaltbild);
};

}  // namespace firmware
