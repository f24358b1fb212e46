// The single-controller editor's activation, closing and prompts.
#include "parameter/single_editor.h"

#include "parameter/value_file_names.h"
#include "shell/application.h"
#include "shell/message_box.h"
#include "state/programm.h"
#include "ui/form_run.h"

namespace parameter {

using namespace state;

Einzeleditor::Einzeleditor(ui::App& app, shell::Anwendung& anwendung, const char* name)
    : Parametereditor(app, anwendung, name) {}

void Einzeleditor::Design() {
    Parametereditor::Design();
    ListenZeilen = 0;
}

void Einzeleditor::OnActivate() {
    if (HinweisOffen) return;
    Parameterauswahl& w = p_.auswahl;
    const bool offen = PortOffen();
    w.MaschinenTypAuswahl =
        offen || Gesetzt(p_.verbindung.OfflineTestmode) ? p_.maschine.Maschinentyp : -1;
    w.MaschinenTypPasst =
        offen && p_.maschine.Maschinentyp == w.MaschinenTypAuswahl ? kWahr : kFalsch;
    TypEinrichten();
    const bool erstes = !Aktiviert;
    if (!AktivierungBeginnen(HilfeKontext())) return;
    if (erstes) {
        // The validity flag is this editor's own: not what another window left in it.
        w.ModulTyp = 1;
        p_.abbilder.ParameterGueltig[1] = kFalsch;
        // What the image holds from an earlier opening may be another machine's.
        BelegungVergessen();
    }
    UnterbrochenesSchreibenMelden();
    Status("", kGrau);
    {
        // The opening's notice (no default file yet) stands over the window: its actions take
        // no click until it is answered, as while its transfers run.
        const ui::FormRun lauf(*this);
        const ui::InputLock sperre(lauf, {&ReadMaschine, &ReadDatei, &ReadStandard,
                                          &WriteMaschine, &WriteDatei, &Abbruch});
        StandardLoad();
        // Closed under the notice (its title bar, an error in one of its handlers): its close
        // gave the main window its frames back; the opening hides them no more and reads nothing.
        if (lauf.Over()) return;
    }
    ObjektePositionieren();
    Tabelle_Vorbereiten();
    ReadMaschine_Click();
}

void Einzeleditor::BeimSchliessen() { a_.Meldung().MeldungAusblenden(); }

std::uint8_t Einzeleditor::CrcParameter() const {
    return KompaktPruefsumme(p_, Pruefsummenzeile());
}

void Einzeleditor::Hinweis(const std::string& text) {
    HinweisOffen = true;
    Abbruch.SetEnabled(false);
    // Closing the box shows it anew: only OK ends the prompt.
    while (a_.Meldung().AufOkWarten(shell::Knopfart::Ok, shell::Farbart::Gelb, text).antwort !=
               shell::antwort::kOk &&
           !Gesetzt(p_.meldung.AlleFormsEntladen)) {
    }
    Abbruch.SetEnabled(true);
    HinweisOffen = false;
    a_.Meldung().MeldungAusblenden();
}

}  // namespace parameter
