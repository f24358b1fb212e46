/*
 * Edits the image of an RFID key tag that a head module reads and writes over the shared line.
 * TagDaten is the one copy of the record: Lesen fills it from the mailbox, while the grid and the
 * option and check boxes change it through ByteSetzen, which keeps the mirror byte and the grid in
 * step. In the other direction SteuerelementeSetzen brings the controls into line with the image,
 * with KlickSperre holding off their click handlers. Schreiben posts the image only after a read
 * has set TagGelesen, and both requests wait on the event loop, so the window may be closed before
 * they return.
 */
#include "diagnostics/frm_m_kopf_rfid_gen.h"

#include <array>
#include <cstdio>

#include "comm/mailbox_sharing.h"
#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "comm/mailbox_waiting.h"
#include "shell/refused_post_notice.h"
#include "shell/application.h"
#include "state/programm.h"
#include "ui/app.h"
#include "ui/form_run.h"
#include "ui/loop.h"

namespace diagnostics {

using namespace state;

namespace {

constexpr std::uint8_t kTagModul = 1;  // the head CPU
constexpr ui::Color kTagKnopfGruen = ui::Rgb(0, 255, 0);
// One header row plus one row for each byte, so byte 0 stands in row 1 and byte 63 in row 64.
constexpr int kTagZeilen = TagLaenge + 1;
constexpr int kTagSpalten = 6;
constexpr std::array<ui::Twips, kTagSpalten> kTagSpaltenBreiten{600, 1000, 2000, 2000, 1000, 1000};
// Added to the column widths: 7600 + 500 gives a grid 8100 twips wide. Starting at 5 % of the
// window width, 870, it ends at 8970 and so stays left of the controls at 9400; wider columns have
// to respect that.
constexpr ui::Twips kTagRasterZugabe = 500;
constexpr std::array<const char*, kTagSpalten> kTagKopfzeile{"Byte",     "",         "Config-Tag",
                                                             "User-Tag", "Wert/Dez", "Wert/Hex"};
constexpr int kTagSpalteName = 1;
constexpr int kTagSpalteKonfig = 2;
constexpr int kTagSpalteBenutzer = 3;

constexpr int kTasteNull = 48;  // the digit keys of the main keyboard: 48 .. 57
constexpr int kTasteNeun = 57;
constexpr int kTagHoechsterWert = 255;

// The window's layout in twips.
constexpr ui::Twips kTagFensterBreite = 17400;
constexpr ui::Twips kTagFensterHoehe = 11200;
constexpr ui::Twips kTagRechts = 9400;  // left edge of the controls beside the grid
constexpr ui::Twips kTagRahmenBreite = 3700;
constexpr ui::Twips kTagRahmenAbstand = 3850;
constexpr ui::Twips kTagZeile = 300;
constexpr ui::Twips kTagFeldLinks = 150;
constexpr ui::Twips kTagFeldOben = 300;
constexpr ui::Twips kTagFeldHoehe = 285;
constexpr ui::Twips kTagKnopfBreite = 1750;
constexpr ui::Twips kTagKnopfHoehe = 450;
constexpr ui::Twips kTagMaschineOben = 300;
constexpr ui::Twips kTagRechteOben = 1700;
constexpr ui::Twips kTagStufenOben = 4550;
constexpr ui::Twips kTagSprachenOben = 6150;
constexpr int kTagSprachenJeSpalte = 10;

// No leading zero: 10 becomes "A" and 255 becomes "FF". Two digits and the terminator fit the
// buffer.
std::string TagHex(std::uint8_t wert) {
    std::array<char, 4> text{};
    std::snprintf(text.data(), text.size(), "%X", static_cast<unsigned>(wert));
    return text.data();
}

// The value of a decimal cell text; anything above 255 counts as 256.
int TagZellwert(const std::string& text) {
    // Characters that are no digits are skipped and an empty text gives 0. Returning as soon as
    // the value passes 255 also keeps a long digit string from overflowing the int.
    int wert = 0;
    for (char c : text) {
        if (c < '0' || c > '9') continue;
        wert = 10 * wert + (c - '0');
        if (wert > kTagHoechsterWert) return kTagHoechsterWert + 1;
    }
    return wert;
}

// Only the first copy of the record can be typed into. Its mirror follows through ByteSetzen, and
// the check byte comes from CrcBerechnen.
bool TagEditierbar(int byte) { return byte >= TagDatenAnfang && byte <= TagDatenEnde; }

constexpr std::array<Rechte, RechtebyteAnzahl> kAlleRechte{Rechte::T350_1, Rechte::T350_2,
                                                           Rechte::ZwMedium1, Rechte::ZwMedium2};

}  // namespace

M_Kopf_Rfid_Gen::M_Kopf_Rfid_Gen(ui::App& app, shell::Anwendung& anwendung)
    : M_Kopf_Rfid_Gen(app, anwendung.Umgebung()) {}

M_Kopf_Rfid_Gen::M_Kopf_Rfid_Gen(ui::App& app, shell::Fensterumgebung& umgebung)
    : Form(app, "M_Kopf_Rfid_Gen"), umgebung_(umgebung) {
    // The arrays are still empty here, since Design adds their elements later. Each handler
    // captures its index by value because the parameter is gone by the time of the click.
    Command.Wire(
        [this](ui::CommandButton& b, int i) { b.OnClick = [this, i] { Command_Click(i); }; });
    OptionMaschine.Wire(
        [this](ui::OptionButton& o, int i) { o.OnClick = [this, i] { OptionMaschine_Click(i); }; });
    User.Wire([this](ui::OptionButton& o, int i) { o.OnClick = [this, i] { User_Click(i); }; });
    Sprache.Wire(
        [this](ui::OptionButton& o, int i) { o.OnClick = [this, i] { Sprache_Click(i); }; });
    // The bit's index is dropped on purpose: Rechte_Click rebuilds the whole byte from its check
    // boxes, so it only needs to know which byte was touched.
    for (Rechte r : kAlleRechte)
        Bits(r).Wire(
            [this, r](ui::CheckBox& c, int) { c.OnClick = [this, r] { Rechte_Click(r); }; });
    TabelleTag.Wire([this](ui::FlexGrid& g, int) {
        g.OnKeyDown = [this](int& taste, int shift) { TabelleTag_KeyDown(taste, shift); };
    });
    Abbruch.OnClick = [this] { Abbruch_Click(); };
}

ui::ControlArray<ui::CheckBox>& M_Kopf_Rfid_Gen::Bits(Rechte rechte) {
    switch (rechte) {
        case Rechte::T350_1: return RightT350_1_Bits;
        case Rechte::T350_2: return RightT350_2_Bits;
        case Rechte::ZwMedium1: return Right1_Bits;
        case Rechte::ZwMedium2: break;
    }
    return Right2_Bits;
}

void M_Kopf_Rfid_Gen::Design() {
    SetCaption("RFID Tag lesen/editieren");
    SetBorderStyle(ui::FormBorder::FixedSingle);
    SetMaxButton(false);
    Move(0, 0, kTagFensterBreite, kTagFensterHoehe);
    // Raster() reaches for element 0, so the grid must be added before anything that shows a byte.
    TabelleTag.Add(0);

    FrameMaschine.SetCaption("Maschinen-Auswahl");
    FrameMaschine.Move(kTagRechts, kTagMaschineOben, kTagRahmenBreite,
                       kTagFeldOben + 2 * kTagZeile + 150);
    static constexpr const char* kMaschinen[] = {"ZW-Mediumrange", "T 350K"};
    for (int i = 0; i < 2; ++i) {
        ui::OptionButton& o = OptionMaschine.Add(i);
        o.SetCaption(kMaschinen[i]);
        o.Move(kTagFeldLinks, kTagFeldOben + i * kTagZeile, kTagRahmenBreite - 2 * kTagFeldLinks,
               kTagFeldHoehe);
    }

    // Frames 0 and 1 of each machine group side by side; the T350K pair is moved onto the other
    // at activation.
    const ui::Twips rechteHoehe = kTagFeldOben + TagRechteBits * kTagZeile + 100;
    // Bits(r) and the frame index have to agree with RechtebyteVon(r): the first byte of a machine
    // goes into frame 0, the second into frame 1.
    for (Rechte r : kAlleRechte) {
        const bool zw = r == Rechte::ZwMedium1 || r == Rechte::ZwMedium2;
        const int index = (r == Rechte::T350_1 || r == Rechte::ZwMedium1) ? 0 : 1;
        ui::Frame& rahmen = (zw ? Right_ZW_Medium : Right_T350K).Add(index);
        const Rechtebyte& rb = RechtebyteVon(r);
        rahmen.SetCaption(rb.rahmen);
        rahmen.Move(kTagRechts + index * kTagRahmenAbstand, kTagRechteOben + (zw ? 0 : 100),
                    kTagRahmenBreite, rechteHoehe);
        for (int bit = 0; bit < TagRechteBits; ++bit) {
            ui::CheckBox& c = Bits(r).Add(bit);
            c.SetContainer(&rahmen);
            c.SetCaption(rb.bits[static_cast<std::size_t>(bit)]);
            c.Move(kTagFeldLinks, kTagFeldOben + bit * kTagZeile,
                   kTagRahmenBreite - 2 * kTagFeldLinks, kTagFeldHoehe);
        }
    }

    const ui::Twips breit = kTagRahmenAbstand + kTagRahmenBreite;
    User_Account.SetCaption("User Account");
    User_Account.Move(kTagRechts, kTagStufenOben, breit, kTagFeldOben + 3 * kTagZeile + 100);
    for (int k = 0; k < TagStufen; ++k) {
        ui::OptionButton& o = User.Add(k);
        o.SetCaption(TagStufenNamen()[static_cast<std::size_t>(k)]);
        // Three levels to a column: k = 4 lands in column 1, row 1, which is left 150 + 3850 =
        // 4000 and top 300 + 300 = 600.
        o.Move(kTagFeldLinks + (k / 3) * kTagRahmenAbstand, kTagFeldOben + (k % 3) * kTagZeile,
               kTagRahmenBreite - 2 * kTagFeldLinks, kTagFeldHoehe);
    }
    Language.SetCaption("Language");
    Language.Move(kTagRechts, kTagSprachenOben, breit,
                  kTagFeldOben + kTagSprachenJeSpalte * kTagZeile + 100);
    for (int k = 0; k < TagSprachen; ++k) {
        ui::OptionButton& o = Sprache.Add(k);
        o.SetCaption(TagSprachenNamen()[static_cast<std::size_t>(k)]);
        o.Move(kTagFeldLinks + (k / kTagSprachenJeSpalte) * kTagRahmenAbstand,
               kTagFeldOben + (k % kTagSprachenJeSpalte) * kTagZeile,
               kTagRahmenBreite - 2 * kTagFeldLinks, kTagFeldHoehe);
    }

    static constexpr const char* kKnoepfe[] = {"Lesen", "Schreiben", "CRC berechnen"};
    // Language must have been moved before its height is read: 300 + 10 * 300 + 100 = 3400, which
    // puts the buttons at 6150 + 3400 + 250 = 9800.
    const ui::Twips knopfOben = kTagSprachenOben + Language.Height() + 250;
    for (int i = 0; i < 3; ++i) {
        ui::CommandButton& c = Command.Add(i);
        c.SetCaption(kKnoepfe[i]);
        c.SetStyle(1);
        c.Move(kTagRechts + i * (kTagKnopfBreite + 150), knopfOben, kTagKnopfBreite,
               kTagKnopfHoehe);
    }
    Abbruch.SetCaption("zurück");
    Abbruch.Move(kTagRechts + breit - kTagKnopfBreite, knopfOben, kTagKnopfBreite, kTagKnopfHoehe);

    // A newly loaded window starts with a zeroed image and without a successful read, so Schreiben
    // sends nothing yet, and the next activation runs Einrichten.
    TagDaten = {};
    KlickSperre = false;
    TagGelesen = false;
    eingerichtet_ = false;
}

void M_Kopf_Rfid_Gen::OnActivate() {
    // Later activations (a return from another window) keep the image and what shows it.
    if (eingerichtet_) return;
    // Set before the setup runs, so that an activation arriving during it returns at once.
    eingerichtet_ = true;
    Einrichten();
}

void M_Kopf_Rfid_Gen::Einrichten() {
    const ui::App& app = Application();
    Move((app.ScreenWidth() - Width()) / 2, (app.ScreenHeight() - Height()) / 2, Width(), Height());
    OptionMaschine[0].SetValue(true);
    // Called directly so that the visibility of the frames is right whether or not setting the
    // value raised a click; a second run sets the same state.
    OptionMaschine_Click(0);
    // Both pairs may share one place because OptionMaschine_Click shows only one of them at a
    // time.
    for (int i = 0; i < 2; ++i) {
        Right_T350K[i].Move(Right_ZW_Medium[i].Left(), Right_ZW_Medium[i].Top(),
                            Right_T350K[i].Width(), Right_T350K[i].Height());
    }
    RasterEinrichten();
    TagDaten = {};
    // Either way Sprache_Click(0) is to run once on the zeroed image: a change of value raises the
    // click, an option already on needs the direct call. It writes bytes 16 and 40 and shows them,
    // so the grid's rows must exist by now.
    if (!Sprache[0].Value())
        Sprache[0].SetValue(true);
    else
        Sprache_Click(0);
}

void M_Kopf_Rfid_Gen::RasterEinrichten() {
    ui::FlexGrid& g = Raster();
    g.SetRows(kTagZeilen);
    g.SetCols(kTagSpalten);
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    ui::Twips breite = kTagRasterZugabe;
    for (int c = 0; c < kTagSpalten; ++c) {
        g.SetColWidth(c, kTagSpaltenBreiten[static_cast<std::size_t>(c)]);
        breite += kTagSpaltenBreiten[static_cast<std::size_t>(c)];
        g.SetTextMatrix(0, c, kTagKopfzeile[static_cast<std::size_t>(c)]);
        g.SetFixedAlignment(c, ui::grid_align::kCenterCenter);
    }
    g.SetColAlignment(SpalteDezimal, ui::grid_align::kRightCenter);
    g.SetColAlignment(SpalteHex, ui::grid_align::kRightCenter);
    g.Move(Width() * 5 / 100, Height() * 5 / 100, breite, Height() * 80 / 100);
    for (int b = 0; b < TagLaenge; ++b) {
        const int zeile = b + 1;
        g.SetTextMatrix(zeile, 0, std::to_string(b));
        g.SetTextMatrix(zeile, kTagSpalteName, TagByteName(b));
        g.SetTextMatrix(zeile, kTagSpalteKonfig, KonfigTagName(b));
        g.SetTextMatrix(zeile, kTagSpalteBenutzer, BenutzerTagName(b));
        g.SetTextMatrix(zeile, SpalteDezimal, "");
        g.SetTextMatrix(zeile, SpalteHex, "");
        // The cell colour applies to the current cell, so row and column are selected before each
        // colour is set.
        g.SetRow(zeile);
        g.SetCol(SpalteHex);
        g.SetCellBackColor(ui::syscolor::kButtonFace);
        g.SetCol(SpalteDezimal);
        g.SetCellBackColor(TagEditierbar(b) ? 0 : ui::syscolor::kButtonFace);
    }
    // The loop leaves the selection on the last byte. Row 17 is byte 16, the first editable one,
    // so typing takes effect there at once.
    g.SetRow(TagDatenAnfang + 1);
    g.SetCol(SpalteDezimal);
}

void M_Kopf_Rfid_Gen::ByteZeigen(int byte) {
    const std::uint8_t wert = TagDaten[static_cast<std::size_t>(byte)];
    Raster().SetTextMatrix(byte + 1, SpalteDezimal, std::to_string(wert));
    Raster().SetTextMatrix(byte + 1, SpalteHex, TagHex(wert));
}

void M_Kopf_Rfid_Gen::ByteSetzen(int byte, std::uint8_t wert) {
    // Byte 16 also sets byte 40, and check byte 39 also sets 63. The caller must pass a byte whose
    // mirror still lies inside the image, at most 39; there is no range check.
    for (int b : {byte, byte + TagSpiegelAbstand}) {
        TagDaten[static_cast<std::size_t>(b)] = wert;
        ByteZeigen(b);
    }
}

void M_Kopf_Rfid_Gen::SteuerelementeSetzen(int byte) {
    // Setting a value raises the control's click. Without the lock, Rechte_Click would run after
    // the first box and write a byte mixed from new and old boxes back into the image. Any exit
    // added below has to release the lock again.
    KlickSperre = true;
    if (byte == TagDatenAnfang) {
        const std::uint8_t b16 = TagDaten[TagDatenAnfang];
        const auto stufe = TagStufe(b16);
        // If the byte holds no known level, stufe is empty and differs from every k, so all
        // options go off and none is switched on. The language below works the same way.
        for (int k = 0; k < TagStufen; ++k)
            if (stufe != k) User[k].SetValue(false);
        if (stufe) User[*stufe].SetValue(true);
        const auto sprache = TagSprache(b16);
        for (int k = 0; k < TagSprachen; ++k)
            if (sprache != k) Sprache[k].SetValue(false);
        if (sprache) Sprache[*sprache].SetValue(true);
    }
    for (Rechte r : kAlleRechte) {
        const Rechtebyte& rb = RechtebyteVon(r);
        if (rb.byte != byte) continue;
        const std::uint8_t wert = TagDaten[static_cast<std::size_t>(rb.byte)];
        // Box number equals bit number: a value of 5 ticks boxes 0 and 2 and clears the others.
        for (int bit = 0; bit < TagRechteBits; ++bit) Bits(r)[bit].SetValue((wert >> bit) & 1);
    }
    KlickSperre = false;
}

void M_Kopf_Rfid_Gen::Rechte_Click(Rechte rechte) {
    if (KlickSperre) return;
    // Boxes 0 and 3 ticked give 1 + 8 = 9. The old byte is not consulted, so the boxes must
    // already match the image, which SteuerelementeSetzen sees to after a read or a typed value.
    int wert = 0;
    for (int bit = 0; bit < TagRechteBits; ++bit)
        if (Bits(rechte)[bit].Value() == 1) wert += 1 << bit;
    ByteSetzen(RechtebyteVon(rechte).byte, static_cast<std::uint8_t>(wert));
}

void M_Kopf_Rfid_Gen::OptionMaschine_Click(int index) {
    for (int i = 0; i < 2; ++i) {
        Right_ZW_Medium[i].SetVisible(index == 0);
        Right_T350K[i].SetVisible(index == 1);
    }
}

void M_Kopf_Rfid_Gen::User_Click(int index) {
    if (KlickSperre) return;
    // Level and language share byte 16, so the new value is built from the current byte and not
    // from the index alone.
    ByteSetzen(TagDatenAnfang, MitTagStufe(TagDaten[TagDatenAnfang], index));
}

void M_Kopf_Rfid_Gen::Sprache_Click(int index) {
    if (KlickSperre) return;
    ByteSetzen(TagDatenAnfang, MitTagSprache(TagDaten[TagDatenAnfang], index));
}

void M_Kopf_Rfid_Gen::CrcBerechnen() {
    // Edits do not refresh the check byte; it is out of date after a change until this runs, by
    // its own button or at the start of Schreiben.
    const std::uint8_t crc = TagCrcBerechnen(TagDaten);
    ByteSetzen(TagCrcByte, crc);
}

void M_Kopf_Rfid_Gen::Command_Click(int index) {
    switch (index) {
        case KnopfLesen: Lesen(); break;
        case KnopfSchreiben: Schreiben(); break;
        case KnopfCrc: CrcBerechnen(); break;
        default: break;
    }
}

void M_Kopf_Rfid_Gen::Lesen() {
    Programm& p = P();
    ui::CommandButton& knopf = Command[KnopfLesen];
    const ui::Color farbe = knopf.BackColor();
    knopf.SetBackColor(kTagKnopfGruen);
    const ui::FormRun lauf(*this);
    const ui::InputLock sperre(
        lauf, {&Command[KnopfLesen], &Command[KnopfSchreiben], &Command[KnopfCrc]});
    // The line is taken before the request is posted and given back right after the wait, ahead of
    // the test of the result, so that a failure or a closed window does not leave it occupied.
    comm::LeitungBelegen(p);
    comm::LesenPosten(p, comm::KommandoLesen16Anfrage, kTagModul, TagLeseAdresse, TagLaenge);
    const comm::Warteergebnis e = comm::KommandoAbwarten(
        p, umgebung_.Loop(),
        {comm::Kommandocodes::MitFolgeschritten(comm::KommandoLesen16Anfrage),
         &p.postfach.LeseFertig,
         {}});
    comm::LeitungFreigeben(p);
    // Closed meanwhile: the reset window has no rows to fill.
    if (e != comm::Warteergebnis::Fertig || lauf.Over()) {
        if (lauf.Current()) shell::KeineMaschineMelden(umgebung_, e);
        return;
    }
    knopf.SetBackColor(farbe);
    // Reached only after a finished read in a window still open, so a failed request leaves the
    // image untouched. Bytes, grid and then controls are updated in this order because the latter
    // two are drawn from TagDaten.
    std::copy_n(p.postfach.LeseDaten.begin(), TagLaenge, TagDaten.begin());
    for (int b = 0; b < TagLaenge; ++b) ByteZeigen(b);
    SteuerelementeSetzen(TagDatenAnfang);
    for (Rechte r : kAlleRechte) SteuerelementeSetzen(RechtebyteVon(r).byte);
    // Stays set until the window is loaded again; a later failed read does not clear it, since the
    // image still holds the header read before.
    TagGelesen = true;
}

void M_Kopf_Rfid_Gen::Schreiben() {
    Programm& p = P();
    ui::CommandButton& knopf = Command[KnopfSchreiben];
    const ui::Color farbe = knopf.BackColor();
    knopf.SetBackColor(kTagKnopfGruen);
    // Runs ahead of the test below, so the check byte is brought up to date and shown even when
    // nothing is sent.
    CrcBerechnen();
    // Without the tag's header the record would not match the tag's UID: nothing goes out.
    if (!TagGelesen) return;
    const ui::FormRun lauf(*this);
    const ui::InputLock sperre(
        lauf, {&Command[KnopfLesen], &Command[KnopfSchreiben], &Command[KnopfCrc]});
    comm::LeitungBelegen(p);
    comm::SchreibenPosten(p, comm::KommandoSchreiben16Anfrage, kTagModul, TagSchreibAdresse,
                          TagDaten);
    const comm::Warteergebnis e = comm::KommandoAbwarten(
        p, umgebung_.Loop(),
        {comm::Kommandocodes::MitFolgeschritten(comm::KommandoSchreiben16Anfrage),
         &p.postfach.SchreibFertig,
         {}});
    comm::LeitungFreigeben(p);
    // The window may have been closed during the wait, so the button and the notice are touched
    // only while this run is still the current one.
    if (e == comm::Warteergebnis::Fertig && lauf.Current()) knopf.SetBackColor(farbe);
    if (lauf.Current()) shell::KeineMaschineMelden(umgebung_, e);
}

void M_Kopf_Rfid_Gen::TabelleTag_KeyDown(int& keyCode, int shift) {
    ui::FlexGrid& g = Raster();
    // The header row gives -1, which TagEditierbar refuses like any other byte outside the record.
    const int byte = g.Row() - 1;
    if (g.Col() != SpalteDezimal || !TagEditierbar(byte)) return;
    std::string kandidat = g.TextMatrix(g.Row(), SpalteDezimal);
    if (shift == 0) {
        // Both keys empty the whole cell, not just its last digit. The digit keys' codes equal
        // their character codes, which allows the plain cast; any other key leaves the text as it
        // is.
        if (keyCode == ui::vk::kBack || keyCode == ui::vk::kDelete)
            kandidat.clear();
        else if (keyCode >= kTasteNull && keyCode <= kTasteNeun)
            kandidat += static_cast<char>(keyCode);
    }
    const int spiegel = byte + TagSpiegelAbstand;
    const int wert = TagZellwert(kandidat);
    // With "125" in the cell, typing 6 gives "1256", which is out of range: the byte and its
    // mirror become 0 and both decimal cells go blank, ready for a new number.
    if (wert > kTagHoechsterWert) {
        ByteSetzen(byte, 0);
        g.SetTextMatrix(byte + 1, SpalteDezimal, "");
        g.SetTextMatrix(spiegel + 1, SpalteDezimal, "");
    } else {
        ByteSetzen(byte, static_cast<std::uint8_t>(wert));
        // ByteSetzen has just written the number in its normal form. Putting the typed text back
        // keeps an emptied cell blank instead of "0", although the byte is 0.
        g.SetTextMatrix(byte + 1, SpalteDezimal, kandidat);
    }
    // Typing into byte 16 or a rights byte moves the matching options or boxes; for other bytes
    // this changes nothing.
    SteuerelementeSetzen(byte);
}

void M_Kopf_Rfid_Gen::Abbruch_Click() { Unload(); }

}  // namespace diagnostics
