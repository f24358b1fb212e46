/*
 * Runs the converter window: pick source files, convert them, and show each file's outcome in its
 * grid row. The converter flags in the program state decide the target kind, which sets the
 * layout, the start folder, the folder check and the rules used. A selection lives in quellen_,
 * KonvDateiName and KonvBasisName, which share one index, with KonvDateiAnzahl as the count.
 * Opening a selection locks Command1 until Konvertieren or QuelldateienSchliessen releases it, so
 * one list is worked off before the next is chosen.
 */
#include "firmware/image/frm_hexkonv.h"

#include <filesystem>
#include <initializer_list>

#include "firmware/frame/activation_step.h"
#include "firmware/frame/converter_layout.h"
#include "firmware/image/intel_hex_conversion.h"
#include "platform/host_files.h"
#include "shell/application.h"
#include "shell/message_box.h"
#include "state/programm.h"

namespace firmware {

namespace {

using state::Gesetzt;

// Both folders are relative to kWurzel and serve twice, as the dialog's start folder and in the
// check of the folder chosen, so the two uses cannot drift apart.
const std::string kCleanmodulOrdner = "\\module\\cleanmodul\\firmware";
const std::string kServicemodulOrdner = "\\module\\servicemodul\\firmware";

}  // namespace

frmHexkonv::frmHexkonv(ui::App& app, shell::Anwendung& anwendung)
    : ui::Form(app, "frmHexkonv"), a_(anwendung) {
    Command1.OnClick = [this] { Command1_Click(); };
    Command2.OnClick = [this] { Command2_Click(); };
    Command3.OnClick = [this] { Command3_Click(); };
    Command5.OnClick = [this] { Command5_Click(); };
}

void frmHexkonv::Design() {
    Label1.SetCaption("Konverter:   Intel-Hex (*.Hex)  -->  Hex (*.Pic)");
    Label1.SetAutoSize(true);
    Command1.SetCaption("Quelltextdatei(en)  öffnen");
    Command2.SetCaption("Datei(en) konvertieren  und abspeichern ");
    Command2.SetEnabled(false);
    Command3.SetCaption("Quelltextdatei(en)  schließen");
    Command3.SetDefault(true);
    Command5.SetCaption(" Abbruch");
    CommonDialog1.SetFilter("*.hex|*.hex");
    FrameKonvtyp.SetCaption("");
    FrameKonvtyp.Move(0, 0, 5400, 500);
    // The index of each button matters: KonvertiereKopfCpuStm32, Command2_Click and
    // KonverterFensterInit address them by number. The buttons start at 150, 1900 and 3650; the
    // last ends at 5300, inside the frame's 5400.
    const char* optionen[] = {"Konventionell", "Konv. --> QTRV", "QTRV"};
    for (int i = 0; i < 3; ++i) {
        ui::OptionButton& o = KonvTyp.Add(i);
        o.SetCaption(optionen[i]);
        o.Move(150 + 1750 * i, 150, 1650, 300);
    }
    MSFlexGrid1.SetCols(3);
    MSFlexGrid1.SetRows(kDateizeilen + 1);
    MSFlexGrid1.SetFixedRows(1);
    MSFlexGrid1.SetFixedCols(0);
    MSFlexGrid1.SetTextMatrix(0, 0, "Datei-Nr.");
    MSFlexGrid1.SetTextMatrix(0, 1, "Datei-Namen");
    MSFlexGrid1.SetTextMatrix(0, 2, "Bearbeitungszustand");
    // Starts with an empty selection, and with eingerichtet_ at Keine until KonverterFensterInit
    // records the kind it laid out.
    KonvDateiAnzahl = 0;
    KonvDateiName.clear();
    KonvBasisName.clear();
    FensterAktiviert = false;
    eingerichtet_ = Art::Keine;
    quellen_ = {};
}

// The flags are asked in a fixed order and the first one set wins, so the order decides if more
// than one is set.
frmHexkonv::Art frmHexkonv::AktuelleArt() const {
    const state::Firmwarezustand& f = a_.P().firmware;
    if (Gesetzt(f.KonvKopfCpuPic)) return Art::KopfCpuPic;
    if (Gesetzt(f.KonvKopfCpuStm32)) return Art::KopfCpuStm32;
    if (Gesetzt(f.KonvCleanmodul)) return Art::Cleanmodul;
    if (Gesetzt(f.KonvServicemodul)) return Art::Servicemodul;
    if (Gesetzt(f.KonvZapiFahrmodul)) return Art::Zapi;
    return Art::Keine;
}

void frmHexkonv::KonverterLaden() {
    KonverterFensterInit();
    KonvDateiAnzahl = 0;
}

// Does nothing for a window that is not loaded, since OnLoad lays it out itself, or for an
// unchanged kind, so that an open selection survives. Otherwise the list is closed first, because
// files chosen for one kind must not be converted by the rules of another.
void frmHexkonv::MenueAufruf() {
    if (!Loaded() || AktuelleArt() == eingerichtet_) return;
    QuelldateienSchliessen();
    KonverterFensterInit();
}

// Places the controls from the current window size and sets up the option buttons for the current
// kind. It relies on Design having added the three KonvTyp buttons, and runs both on load and on a
// change of kind.
void frmHexkonv::KonverterFensterInit() {
    KonverterRahmenAnordnen(*this, a_.P(), {&Command1, &Command2, &Command3, &Command5});
    const ui::Twips w = ScaleWidth();
    const ui::Twips h = ScaleHeight();
    Label1.Move((w - Label1.Width()) / 2, static_cast<ui::Twips>(h * 0.08));

    MSFlexGrid1.SetColWidth(0, 800);
    MSFlexGrid1.SetColWidth(1, 4000);
    MSFlexGrid1.SetColWidth(2, 6500);
    MSFlexGrid1.SetRowHeight(0, 500);
    for (int r = 1; r <= kDateizeilen; ++r) MSFlexGrid1.SetRowHeight(r, 450);
    MSFlexGrid1.SetWordWrap(true);
    for (int c = 0; c < 3; ++c) MSFlexGrid1.SetFixedAlignment(c, ui::grid_align::kCenterCenter);
    MSFlexGrid1.SetColAlignment(0, ui::grid_align::kCenterCenter);
    MSFlexGrid1.SetColAlignment(1, ui::grid_align::kLeftCenter);
    MSFlexGrid1.SetColAlignment(2, ui::grid_align::kLeftCenter);
    // Repeats the column widths and row heights set above, 11300 by 2750 with five file rows; a
    // change there must be made here too, or the grid is no longer centred and sized to its cells.
    const ui::Twips gitterBreite = 800 + 4000 + 6500;
    const ui::Twips gitterHoehe = 500 + 450 * kDateizeilen;
    const ui::Twips gitterOben = static_cast<ui::Twips>(h * 0.3);
    MSFlexGrid1.Move((w - gitterBreite) / 2, gitterOben, gitterBreite, gitterHoehe);
    Command3.SetEnabled(false);

    const Art art = AktuelleArt();
    // Stands 150 above the grid, so it must be placed after gitterOben is known.
    FrameKonvtyp.Move((w - FrameKonvtyp.Width()) / 2, gitterOben - 150 - FrameKonvtyp.Height());
    FrameKonvtyp.SetVisible(art == Art::KopfCpuStm32 || art == Art::Servicemodul);
    // The service module reuses button 1 as its CAN choice and hides button 2. The caption is set
    // for both cases because the window may have been laid out for the other kind before.
    KonvTyp[1].SetCaption(art == Art::Servicemodul ? "CAN" : "Konv. --> QTRV");
    KonvTyp[2].SetVisible(art != Art::Servicemodul);
    // Preselects a button, so a conversion started without touching the options takes the QTRV
    // rules or the CAN image.
    if (art == Art::KopfCpuStm32) KonvTyp[2].SetValue(true);
    if (art == Art::Servicemodul) KonvTyp[1].SetValue(true);
    // MenueAufruf compares against this to see whether the layout still fits.
    eingerichtet_ = art;
}

void frmHexkonv::OnActivate() {
    KonverterAktivieren(a_, *this, FensterAktiviert,
                        {&Command1, &Command2, &Command3, &Command5, &Label1});
}

// OnActivate passes this flag on, so it is put back to false before the window goes; the unload is
// not cancelled.
void frmHexkonv::OnQueryUnload(bool& /*cancel*/, ui::UnloadMode /*mode*/) {
    FensterAktiviert = false;
}

// Clears rows 1 to bis inclusive and leaves the headings in row 0; with 0 nothing is cleared.
void frmHexkonv::ZeilenLeeren(int bis) {
    for (int r = 1; r <= bis; ++r) {
        for (int c = 0; c < 3; ++c) MSFlexGrid1.SetTextMatrix(r, c, "");
    }
}

void frmHexkonv::Command1_Click() { QuelldateienOeffnen(); }

void frmHexkonv::QuelldateienOeffnen() {
    // Clears all file rows, not just KonvDateiAnzahl of them: after a conversion that count is 0
    // while the results are still shown.
    ZeilenLeeren(kDateizeilen);
    const Art art = AktuelleArt();
    std::string start = kWurzel;
    switch (art) {
        case Art::Servicemodul: start += kServicemodulOrdner; break;
        case Art::Cleanmodul: start += kCleanmodulOrdner; break;
        case Art::Zapi:
            start += "\\zapi_dozodoz\\firmware";
            CommonDialog1.SetFilter("*.h86|*.h86");
            break;
        case Art::KopfCpuStm32:
            start += "\\Hybridmodul\\Hybridmaschine_1\\firmware";
            CommonDialog1.SetFilter("*.hex|*.hex");
            break;
        default: break;
    }
    CommonDialog1.SetInitDir(start);
    CommonDialog1.SetFlags(0x80206);
    CommonDialog1.ShowOpen();
    // An empty name means nothing was chosen. The name is therefore cleared after each use below,
    // or an old one could pass for a new choice.
    if (CommonDialog1.FileName().empty()) return;

    const std::string ordner = CommonDialog1.FileFolder();
    std::string meldung;
    // Guards against firmware of the wrong target by folder alone. The head PIC refuses two
    // folders, the service module and the Cleanmodul accept just their own, and the remaining
    // kinds are not checked.
    switch (art) {
        case Art::KopfCpuPic:
            if (GleicherOrdner(ordner, kWurzel + kCleanmodulOrdner) ||
                GleicherOrdner(ordner, kWurzel + kServicemodulOrdner))
                meldung =
                    "Servicemodulsoftware oder Cleanmodulsoftware darf nicht als Firmware "
                    "für Maschinen ausgewählt werden!";
            break;
        case Art::Servicemodul:
            if (!GleicherOrdner(ordner, kWurzel + kServicemodulOrdner) &&
                !GleicherOrdner(ordner, kWurzel + kServicemodulOrdner + "\\can"))
                meldung = "Firmware für Maschinen darf nicht für Servicemodul ausgewählt werden!";
            break;
        case Art::Cleanmodul:
            if (!GleicherOrdner(ordner, kWurzel + kCleanmodulOrdner))
                meldung = "keine Cleanmodulfirmware ausgewählt!!";
            break;
        default: break;
    }
    if (!meldung.empty()) {
        a_.Meldung().AufOkWarten(shell::Knopfart::Keine, shell::Farbart::Keine, meldung);
        CommonDialog1.SetFileName("");
        return;
    }

    // Must read the dialog before its file name is cleared. Without a result the earlier members
    // and buttons stay as they are.
    std::optional<Quellauswahl> auswahl = QuellenAusDialog(a_, CommonDialog1, kDateizeilen);
    CommonDialog1.SetFileName("");
    if (!auswahl) return;
    quellen_ = std::move(*auswahl);
    KonvDateiName = quellen_.namen;
    KonvBasisName.clear();
    for (const std::string& name : KonvDateiName) KonvBasisName.push_back(BasisNameVon(name));
    KonvDateiAnzahl = static_cast<int>(KonvDateiName.size());
    // Row r shows entry r - 1, since row 0 holds the headings.
    for (int r = 1; r <= KonvDateiAnzahl; ++r) {
        MSFlexGrid1.SetTextMatrix(r, 0, std::to_string(r));
        MSFlexGrid1.SetTextMatrix(r, 1, KonvDateiName[static_cast<std::size_t>(r - 1)]);
        MSFlexGrid1.SetTextMatrix(r, 2, std::string(konvertertext::kGeoeffnet));
    }
    if (KonvDateiAnzahl > 0) {
        Command1.SetEnabled(false);
        Command2.SetEnabled(true);
        Command3.SetEnabled(true);
    }
}

void frmHexkonv::Command2_Click() {
    switch (AktuelleArt()) {
        case Art::Cleanmodul: KonvertiereCleanmodul(); break;
        case Art::Zapi: KonvertiereZapi(); break;
        case Art::KopfCpuStm32: KonvertiereKopfCpuStm32(); break;
        // Reached for the head PIC and the service module; button 1 counts only with the service
        // module's flag set, where it means CAN.
        default:
            if (Gesetzt(a_.P().firmware.KonvServicemodul) && KonvTyp[1].Value()) {
                KonvertiereServicemodulCan();
            } else {
                KonvertiereKopfCpuPic();
            }
            break;
    }
}

// Despite its name it also converts the conventional service module, whenever the head PIC flag is
// not set.
void frmHexkonv::KonvertiereKopfCpuPic() {
    Konvertieren(Gesetzt(a_.P().firmware.KonvKopfCpuPic) ? Abbildart::HeadPic
                                                         : Abbildart::ServiceConventional,
                 Stm32Option::Qtrv);
}
// The option has no effect here or in the two methods below; RegelnVon reads it for HeadStm32
// alone.
void frmHexkonv::KonvertiereServicemodulCan() {
    Konvertieren(Abbildart::ServiceCan, Stm32Option::Qtrv);
}
void frmHexkonv::KonvertiereCleanmodul() { Konvertieren(Abbildart::Cleanmodul, Stm32Option::Qtrv); }
void frmHexkonv::KonvertiereZapi() { Konvertieren(Abbildart::Zapi, Stm32Option::Qtrv); }
void frmHexkonv::KonvertiereKopfCpuStm32() {
    // Stands when neither button 0 nor button 1 is chosen.
    Stm32Option option = Stm32Option::Qtrv;
    if (KonvTyp[0].Value()) option = Stm32Option::Konventionell;
    if (KonvTyp[1].Value()) option = Stm32Option::KonvNachQtrv;
    Konvertieren(Abbildart::HeadStm32, option);
}

void frmHexkonv::Konvertieren(Abbildart art, Stm32Option option) {
    if (KonvDateiAnzahl == 0) {
        Command2.SetEnabled(false);
        return;
    }
    // Each file is handled on its own: a fault puts its text into that file's row and the loop
    // goes on with the next.
    for (int i = 0; i < KonvDateiAnzahl; ++i) {
        const std::size_t n = static_cast<std::size_t>(i);
        const platform::FileResult<platform::Bytes> quelle =
            platform::ReadFileBytes(a_.HostPfad(quellen_.Pfad(n)));
        const Konvertierung k = IntelHexKonvertieren(art, quelle.value, option);
        std::string zustand;
        if (!k.ok) {
            zustand = k.meldung;
        } else {
            // The name carries the sum, so it can be built only after the conversion. Base "abc"
            // and sum 0x12AB give a name ending in ")CSAB12.PIC".
            const std::string name = AbbildName(KonvBasisName[n], a_.Heute(), k.pruefsumme);
            // Whole or not at all: a failed write leaves no file behind.
            const platform::FileError fehler =
                platform::WriteFileAtomic(HostDatei(a_, quellen_.ordner, name), k.abbild);
            zustand = fehler.ok() ? std::string(konvertertext::kErfolg) + name
                                  : std::string(konvertertext::kNichtGespeichert);
        }
        MSFlexGrid1.SetTextMatrix(i + 1, 2, zustand);
    }
    // Ends the run but leaves the grid as it is, so the outcomes stay readable; converting again
    // needs a new selection.
    KonvDateiAnzahl = 0;
    Command2.SetEnabled(false);
    Command3.SetEnabled(false);
    Command1.SetEnabled(true);
}

void frmHexkonv::QuelldateienSchliessen() {
    // Needs the old count, so it must come before the reset to 0.
    ZeilenLeeren(KonvDateiAnzahl);
    KonvDateiAnzahl = 0;
    KonvDateiName.clear();
    KonvBasisName.clear();
    quellen_ = {};
    Command2.SetEnabled(false);
    Command3.SetEnabled(false);
    Command1.SetEnabled(true);
}

void frmHexkonv::KonverterBeenden() { Unload(); }

}  // namespace firmware
