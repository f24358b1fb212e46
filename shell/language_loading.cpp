// Applying a language: the framed flag, the setting, the help folder, the language file and,
// when the language changed, a fresh layout of the main window. A file saved as UTF-8 is read in
// the language's code page; a file refused on a change of language brings the one before back.
// A language chosen by its flag that cannot be stored is told.
#include <string>

#include "platform/host_files.h"
#include "shell/application.h"
#include "shell/bad_language_file_text.h"
#include "shell/code_page.h"
#include "shell/frm_service.h"
#include "shell/language_file_parser.h"
#include "shell/language_table.h"
#include "shell/settings_keys.h"
#include "shell/settings_write.h"
#include "shell/text_file_reader.h"
#include "state/programm.h"

namespace shell {

using namespace state;

namespace {

constexpr std::string_view kKeineSprachdatei =
    "keine Sprachdatei vorhanden!  Programm wird beendet!";

}  // namespace

void Anwendung::SpracheLaden() {
    // A window's activation applies the language in force, which the flag click or the start
    // stored (or told that it could not): a failure here has nothing new to tell.
    (void)SpracheAnwenden();
}

Einstellungsspeicherung Anwendung::SpracheAnwenden() {
    Sprachzustand& s = P().sprache;
    const std::uint8_t vorige = s.SpracheGeladen;
    const Sprachanwendung wahl = SpracheEinmalAnwenden(true);
    if (wahl.datei == Dateiuebernahme::Ganz || SprachzeileVon(vorige) == nullptr ||
        vorige == s.Sprache)
        return wahl.gespeichert;
    // A file refused on a change of language: the language before comes back, its flag marked,
    // its folders, and it is the one stored for the next start. Its texts are still there unless
    // the refused file replaced some before its bad record: then its file is read again (should
    // it fail now too, nothing goes back further).
    s.Sprache = vorige;
    const Sprachanwendung zurueck =
        SpracheEinmalAnwenden(wahl.datei == Dateiuebernahme::TeilsGelesen);
    // Where no write of either went in, the setting is as it was before the change and so
    // still names the language before.
    if (!wahl.eingetragen && !zurueck.eingetragen) return {};
    return zurueck.gespeichert;
}

Anwendung::Sprachanwendung Anwendung::SpracheEinmalAnwenden(bool dateiLesen) {
    Programm& p = P();
    Sprachzustand& s = p.sprache;
    frmService& haupt = Fenster<frmService>();

    // The framed flag marks the current language.
    for (ui::Frame* rahmen : haupt.Frame_Language.Items()) rahmen->SetBorderStyle(ui::Border::None);
    const bool geaendert = s.SpracheGeladen != s.Sprache;
    if (geaendert) s.SpracheGeladen = s.Sprache;
    const Sprachzeile* zeile = SprachzeileVon(s.Sprache);
    if (zeile == nullptr) return {};  // start-up and the flags give 0..17 only
    haupt.Frame_Language[s.Sprache].SetBorderStyle(ui::Border::FixedSingle);
    Einstellungsspeicherung gespeichert = EinstellungSpeichern(
        einstellungen_, einstellung::kLandesSprache, std::to_string(s.Sprache));
    const auto mitIndex = [&gespeichert](Dateiuebernahme datei) {
        return Sprachanwendung{datei, gespeichert, gespeichert.Gespeichert()};
    };

    s.SprachOrdner = std::string(zeile->ordner);
    s.HilfeSprachPfad = p.pfade.HilfePfad + s.SprachOrdner;
    const std::string hilfe = s.HilfeSprachPfad + "SERVICEHELP.HLP";
    app_.SetHelpFile(hilfe);
    app_.SetDialogLanguage(std::string(zeile->locale));
    haupt.CommonDialog1.SetHelpFile(hilfe);
    s.FormularDatei = p.pfade.SprachPfad + s.SprachOrdner + FormularDateiName(*zeile);
    if (!dateiLesen) return mitIndex(Dateiuebernahme::Ganz);

    const std::string datei = HostPfad(s.FormularDatei);
    platform::FileResult<Textdatei> geoeffnet = Textdatei::Oeffnen(datei);
    // A file too large for a language file is a malformed one; one that is no regular file (a
    // FIFO, a device) cannot be opened and so counts as missing.
    const bool zuGross = geoeffnet.error.number == platform::file_error::kOutOfMemory;
    if (zuGross || (geoeffnet.ok() && geoeffnet.value.Laenge() > 0)) {
        bool ganz = !zuGross;
        if (ganz && InUtf8Geschrieben(geoeffnet.value.Inhalt())) {
            // A file an editor saved as UTF-8 is read as the code page's bytes it stands for. A
            // character the code page lacks ends it before its line, as a bad record does: the
            // records before it count, and the file is malformed.
            const Codepagetext text = AusUtf8(geoeffnet.value.Inhalt(), zeile->codepage);
            ganz = text.vollstaendig;
            geoeffnet.value = Textdatei(platform::Bytes(text.bytes.begin(), text.bytes.end()));
        }
        if (!zuGross && SprachdateiLesen(p, zweige_, geoeffnet.value, zeile->codepage) ==
                            Sprachdateiausgang::Fehlerhaft)
            ganz = false;
        if (!ganz) {
            s.SprachdateiFehler = kWahr;
            p.datei.ListeOk = kFalsch;
            const std::string& text = p.texte.Texte[28][1];
            if (!text.empty()) {
                meldungen_->AufOkWarten(Knopfart::Keine, Farbart::Hellrot, text);
            } else {
                // Nothing to show from any file: a built-in text, and a button to end the box.
                meldungen_->AufOkWarten(Knopfart::Ok, Farbart::Hellrot,
                                        std::string(FehlerhafteSprachdateiText(s.Sprache)));
            }
        }
        if (geaendert && state::Gesetzt(p.shell.LayoutFertig)) haupt.HauptfensterAufbauen();
        if (ganz) return mitIndex(Dateiuebernahme::Ganz);
        return mitIndex(zuGross ? Dateiuebernahme::NichtsGelesen : Dateiuebernahme::TeilsGelesen);
    }

    // Missing or empty: an empty file is removed (a missing one is not created), and the next
    // start uses language 0.
    if (geoeffnet.ok()) (void)platform::RemoveFile(datei);
    const Einstellungsspeicherung geleert =
        EinstellungSpeichern(einstellungen_, einstellung::kLandesSprache, "");
    const bool eingetragen = gespeichert.Gespeichert() || geleert.Gespeichert();
    // Where the index did not go in, the setting still names the language in force.
    gespeichert = gespeichert.Gespeichert() ? geleert : Einstellungsspeicherung{};
    s.SprachdateiFehler = kWahr;
    if (p.texte.Texte[29][1].empty()) {
        // No language file was loaded in this run: nothing to go on with.
        meldungen_->AufOkWarten(Knopfart::Keine, Farbart::Keine, std::string(kKeineSprachdatei));
        p.shell.ProgrammEnde = 1;
    } else {
        // The texts of the language loaded before stay.
        meldungen_->AufOkWarten(Knopfart::Keine, Farbart::Keine, p.texte.Texte[29][1]);
    }
    return {Dateiuebernahme::NichtsGelesen, gespeichert, eingetragen};
}

void Anwendung::SpracheWaehlen(int index) {
    if (SprachzeileVon(index) == nullptr) return;
    Sprachzustand& s = P().sprache;
    s.Sprache = static_cast<std::uint8_t>(index);
    if (index == s.SpracheGeladen) return;
    // Told in the language just applied: it holds until the program ends.
    const Einstellungsspeicherung gespeichert = SpracheAnwenden();
    if (!gespeichert.Gespeichert())
        umgebung_.Fehler(Einstellungsfehlertext(P(), gespeichert, NurBisProgrammende(P())));
}

}  // namespace shell
