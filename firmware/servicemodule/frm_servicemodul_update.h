#pragma once
// The service module's firmware update, with no machine online: the module is asked for its
// update mode (236 with its boot loader, 234 for the application alone) and takes the image as
// 64-byte blocks with 212; the kind with CAN takes the whole image after a restart of the route.
//
// The file is tested whole before anything is asked of the module. A user's abort stands: it
// is never taken for the engine's first-error signal that turns 236 into the fallback to 234.
// Every run that ends before its acknowledged end block says (9, 7), clears the busy flag and
// the module's update mode and closes the route; a drop during a block pass keeps the windows.
#include <string>

#include "firmware/frame/download_frame.h"
#include "firmware/image/download_image_format.h"
#include "platform/host_files.h"

namespace firmware {

class frmServicemodulUpdate final : public Downloadrahmen {
public:
    frmServicemodulUpdate(ui::App& app, shell::Anwendung& anwendung);

    ui::Label Maschinentyp{*this, "Maschinentyp"};
    ui::CheckBox TypServmodulNoCan{*this, "TypServmodulNoCan"};
    ui::CheckBox TypServmodulCan{*this, "TypServmodulCan"};
    ui::CheckBox UpdateBootloader{*this, "UpdateBootloader"};
    ui::Label Hinweisbox{*this, "Hinweisbox"};

    bool BootloaderDurchgang = true;
    // The transfer runs (the update mode was granted). A lost connection then leaves this
    // window loaded, as the wait for the update mode leaves every window: the transfer ends on
    // UpdateAbbruch and says so here.
    bool Uebertragung = false;

    void ServicemodulUpdateMode_On();
    void ServicemodulUpdateInit();
    void ServicemodulUpdateLayout();
    void ServicemodulDownload();
    void ServicemodulDownloadCan();
    void TypServmodulNoCan_Click();
    void TypServmodulCan_Click();
    void start_Click();
    void abbruch_Click() override;
    void Fertig_Click() override;

    // The restart of the module after a complete CAN transfer: the red notice stays this long.
    static constexpr int kHinweisSekunden = 10;

protected:
    void Design() override;
    void Layout() override { ServicemodulUpdateLayout(); }
    void FensterInit() override { ServicemodulUpdateInit(); }
    ui::Control& Zielliste() override { return Maschinentyp; }
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override;

private:
    // The folder of the ticked kind; empty when none is ticked.
    std::string Firmwareordner() const;
    void ArtGewaehlt(ui::CheckBox& box, ui::CheckBox& andere);
    void BildpaarLaden();
    // Reads the chosen file and tests it whole; false after its refusal was shown.
    bool DateiPruefen();
    // The refusal, acknowledged.
    void Ablehnen(const std::string& text);
    // Asks for the update mode (236, the fallback 234); false when the run ends there.
    bool UpdateModusAnfordern();
    // Waits for `sekunden` changes of the seconds counter, the bar filled to count / `voll`.
    void SekundenWarten(int sekunden, int voll, const std::string& nachsatz);
    bool Abgebrochen() const;
    void UebertragungOhneCan();
    // One pass of blocks and its end block; false when it ended aborted.
    bool Durchgang(const firmware::DownloadPass& pass);
    void EngineZyklus();
    // A block command still posted goes once no telegram is in flight.
    void BlockbefehlEntfernen();
    void RouteOeffnen();
    void RouteSchliessen();
    void VerbindungZuruecksetzen();
    // The end steps of every run: aborted or complete (a complete CAN transfer first shows
    // that the module must stay plugged in while it restarts).
    void Ende(bool fertig, bool can = false);
    void NeustartHinweis();
    void Abbrechen();

    platform::Bytes abbild_;
    firmware::ImageKind art_ = firmware::ImageKind::ServiceConventional;
    // Abbruch, Fertig or the title bar since the start.
    bool nutzerAbbruch_ = false;
};

}  // namespace firmware
