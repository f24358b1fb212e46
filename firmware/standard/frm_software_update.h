#pragma once
// The standard head CPU's firmware update and the two module updates that go through the head
// (Cleanmodul with 214, drive module with 215). The file is tested before anything is asked of
// the machine; a transfer ending before its acknowledged end block says so with (9, 7) and
// clears the busy flag, and no block command is left in the mailbox after an abort. A head
// already in its boot loader takes nothing but a head image for a head target. A damaged image
// (its sum does not fit) goes only when the technician says so.
#include <functional>
#include <string>

#include "firmware/frame/download_frame.h"
#include "firmware/image/download_image_format.h"
#include "platform/host_files.h"

namespace firmware {

class frmSoftwareUpdate final : public Downloadrahmen {
public:
    frmSoftwareUpdate(ui::App& app, shell::Anwendung& anwendung);

    ui::ComboBox Maschinentyp{*this, "Maschinentyp"};

    void SoftwareUpdateInit();
    void Maschinentyp_Click();
    void UpdateFile_Click() override;
    // `nachDerPruefung`: a step of the requesting window that runs once the file has passed its
    // tests, before the machine is asked for anything; false ends the start there.
    void Start_Click(const std::function<bool()>& nachDerPruefung = {});
    void FirmwareDownloadKopfCpu();
    void SendFirmwareUpdateCleanmodul();
    void SendFirmwareUpdateDozOdoz();

    // The window the module transfers report into: the hub's when one of its request flags is
    // set, this window otherwise.
    void AnfragefensterSetzen(Anfragefenster* hub) { hub_ = hub; }

    static constexpr int kAbbruchTakt = 500;

protected:
    void Design() override;
    void FensterInit() override { SoftwareUpdateInit(); }
    ui::Control& Zielliste() override { return Maschinentyp; }

private:
    enum class Ende { Fertig, Abgebrochen };
    Anfragefenster& Anfrager();
    bool HubAnfrage() const;
    std::string AktDatei() const;
    // The image, or nothing after its refusal has been shown. With `imBootlader` (the head
    // already runs its boot loader) only a head image with its identification bytes passes,
    // and only for a head target.
    bool DateiPruefen(firmware::ImageKind art, platform::Bytes& abbild, bool imBootlader);
    // The refusal of a file: nothing sent, the target list disabled.
    void DateiAblehnen();
    bool CleanmodulVersionPruefen(const platform::Bytes& abbild);
    // Sends the passes of the image with `befehl`; true when the end block was acknowledged.
    bool BloeckeSenden(const platform::Bytes& abbild, firmware::ImageKind art, std::uint8_t befehl);
    // Family 5: asks the head for the module's update mode (148 or 149 through 100) and waits
    // for it; false when the wait ended aborted.
    bool ModulUpdateModusAbwarten(bool cleanmodul);
    // After a module run that ended early: back to normal operation, if the head is still there.
    void ServiceModusVerlassen();
    // A block of the run that ended has reached the machine (the first one acknowledged, or a
    // later one posted): its target holds part of an image.
    bool BlockGenommen() const;
    // The abort texts; `unvollstaendig`: the target holds part of an image and must be loaded
    // again (a red line says so, and the next connect again).
    void Abgebrochen(Anfragefenster& f, bool unvollstaendig = false);
    void NeustartNachErfolg(Anfragefenster& f, int wartezeit);
    void OfflineSimulieren(int index);

    Anfragefenster* hub_ = nullptr;
    platform::Bytes abbild_;
    std::uint8_t abbildEndeByte_ = 0;
};

}  // namespace firmware
