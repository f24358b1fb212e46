/*
 * Specialises the common loader window for one kind of machine head: it supplies the model list,
 * the table path, the text command and the run variant, while Ladefenster drives selection,
 * sending and shutdown. ZweiSlots(), decided from the head's version in the program state,
 * switches the form: it shows or hides the second list with its label and hands that list to the
 * frame through ZweiteListe(). Clicks leave the choice in the shared program state, where the run
 * started by Lauf() picks it up.
 */
#include "displaytext/frm_load_texte.h"

#include <array>

#include "displaytext/display_languages.h"
#include "displaytext/table_paths.h"
#include "platform/host_files.h"
#include "platform/host_path.h"
#include "shell/application.h"
#include "state/programm.h"

namespace displaytext {

namespace {

constexpr int kStandardLadeModelle = 4;
// The model pictures in "Grafik\Maschinen\" by type 0..3 (each over its "Mask" picture).
constexpr std::array<const char*, kStandardLadeModelle> kStandardBilder{
    "tv260_470_40.jpg", "dorvanix_40.jpg", "zw310_350_40.jpg", "tv470_40.jpg"};
constexpr ui::Twips kZweiSlotListeB = 2000;

}  // namespace

frmLoadTexte::frmLoadTexte(ui::App& app, shell::Anwendung& anwendung)
    : Ladefenster(app, anwendung, "frmLoadTexte") {
    Sprache2.OnClick = [this] { Sprache2_Click(); };
}

void frmLoadTexte::Design() {
    Ladefenster::Design();
    Sprache2.SetStyle(2);
    LabelSprache2.SetCaption("Sprache 2");
    LabelSprache2.SetAlignment(ui::Align::Center);
    LabelSprache2.SetHeight(300);
    ImageFlagge2.Move(0, 0, 600, 400);
    ImageFlagge2.SetStretch(true);
    ImageFlagge2.SetVisible(false);
}

bool frmLoadTexte::ZweiSlots() const { return ZweiSlotKopf(p_.module.KopfCpuVersion); }

// The names are read from index 1 while types count from 0, so type 2 shows TypNamenStandard[3].
// The result is the stored machine type as a list position, or -1 when it lies outside 0..3, and
// then the caller preselects nothing.
int frmLoadTexte::ModelleFuellen() {
    for (int t = 1; t <= kStandardLadeModelle; ++t)
        Maschinentyp.AddItem(p_.maschine.TypNamenStandard[static_cast<std::size_t>(t)]);
    const int typ = p_.maschine.Maschinentyp;
    return typ >= 0 && typ < kStandardLadeModelle ? typ : -1;
}

void frmLoadTexte::Maschinentyp_Click() {
    Fertig.SetEnabled(false);
    const int typ = Maschinentyp.ListIndex();
    if (typ < 0) return;
    Start.SetEnabled(true);
    p_.auswahl.MaschinenTypAuswahl = static_cast<std::int16_t>(typ);
    p_.auswahl.ModellOrdner = ModellOrdnerVon({Tabellenart::Standardkopf, typ});
    MaschineZeigen(kStandardBilder[static_cast<std::size_t>(typ)]);
}

void frmLoadTexte::WeitereListenFuellen() {
    Sprache2.Clear();
    Sprache2.SetEnabled(true);
    ImageFlagge2.SetVisible(false);
    if (!ZweiSlots()) return;
    // Position 0 is the entry for no second language, so position p stands for language index p -
    // 1.
    Sprache2.AddItem(T(1, 7));
    for (int s = 0; s < kSprachenAnzahl; ++s) Sprache2.AddItem(SprachName(p_, s));
    Sprache2.SetListIndex(0);
}

void frmLoadTexte::Sprache2_Click() {
    Fertig.SetEnabled(false);
    if (p_.auswahl.MaschinenTypAuswahl != -1) Start.SetEnabled(true);
    const int pos = Sprache2.ListIndex();
    // The run takes a second language only from 1 upwards, so 0 leaves the slot out. Position 3
    // stores 3 and uses index 2 for file and flag.
    p_.displaytext.SprachAuswahl2 = static_cast<std::int16_t>(std::max(0, pos));
    if (pos <= 0) {
        ImageFlagge2.SetVisible(false);
        return;
    }
    const std::string pfad = Tabellenpfad(pos - 1);
    p_.displaytext.SprachDatei2 = pfad.substr(pfad.find_last_of('\\') + 1);
    const std::string flagge = FlaggenPfad(p_, pos - 1);
    ImageFlagge2.SetPicture(platform::IsFile(platform::HostPath(a_.Env(), flagge)) ? flagge : "");
    ImageFlagge2.Move(LabelSprache2.Left() - 100 - ImageFlagge2.Width(),
                      LabelSprache2.Top() + LabelSprache2.Height() - ImageFlagge2.Height());
    ImageFlagge2.SetVisible(true);
}

std::string frmLoadTexte::Tabellenpfad(int sprachindex) const {
    // Until a type is chosen the selection is -1; type 0 stands in so that a path can still be
    // formed.
    const int modell = std::max<int>(0, p_.auswahl.MaschinenTypAuswahl);
    return TabellenPfad(p_, {Tabellenart::Standardkopf, modell, Sprachgruppe::A, sprachindex});
}

std::uint8_t frmLoadTexte::Textkommando() const { return StandardTextkommando(p_); }

void frmLoadTexte::Lauf() { TexteLaden(VarianteVon(Tabellenart::Standardkopf)); }

void frmLoadTexte::WeitereAnordnen(ui::Twips breite, ui::Twips /*hoehe*/) {
    const bool zwei = ZweiSlots();
    LabelSprache2.SetVisible(zwei);
    Sprache2.SetVisible(zwei);
    if (!zwei) ImageFlagge2.SetVisible(false);
    RestoreSprache.SetVisible(!zwei);
    if (!zwei) return;
    // FensterAnordnen() ticks this box before it calls here; as the box is hidden for two slots,
    // its tick is removed too.
    RestoreSprache.SetValue(0);
    LabelSprache1.Move((breite - kZweiSlotListeB) * 0.1, LabelSprache1.Top(), kZweiSlotListeB,
                       LabelSprache1.Height());
    Sprache1.Move(LabelSprache1.Left(), Sprache1.Top(), kZweiSlotListeB, Sprache1.Height());
    LabelSprache2.Move((breite - kZweiSlotListeB) * 0.9, LabelSprache1.Top(), kZweiSlotListeB,
                       LabelSprache1.Height());
    Sprache2.Move(LabelSprache2.Left(), Sprache1.Top(), kZweiSlotListeB, Sprache2.Height());
}

}  // namespace displaytext
