// Printing the bus monitor's table: one picture of the window per 36-row block of the print
// range, with the controls that do not belong on paper hidden meanwhile.
#include "diagnostics/busmon_print_range.h"
#include "diagnostics/frm_bus_spy.h"
#include "diagnostics/print_report.h"
#include "ui/app.h"

namespace diagnostics {

void BusSpy::Druck_Click() {
    std::vector<ui::Control*> verborgen;
    for (int i = 2; i <= 5; ++i) verborgen.push_back(&Frame1[i]);
    for (int i = 0; i < 7; ++i) verborgen.push_back(&StopTrigger[i]);
    for (ui::Control* c : std::initializer_list<ui::Control*>{&Exitbutton, &Stopbutton, &Start,
                                                              &Singlestart, &Druck, &Minus, &Plus})
        verborgen.push_back(c);
    for (int i = 0; i < 2; ++i) {
        verborgen.push_back(&LabelSeiten[i]);
        verborgen.push_back(&Label_bis[i]);
    }
    for (int i = 0; i < 4; ++i) verborgen.push_back(&Druckseiten[i]);
    for (ui::Control* c : verborgen) c->SetVisible(false);
    for (int i = 0; i < 3; ++i) FrameArchiv[i].SetVisible(false);

    std::array<std::string, 4> felder;
    for (int i = 0; i < 4; ++i) felder[static_cast<std::size_t>(i)] = Druckseiten[i].Text();
    const Druckauftrag auftrag = DruckbereichBestimmen(Seitenauswahl[0].Value(), felder,
                                                       lesePosition_, satzNummer_);
    // The lock is up only while the program writes the resolved range back into the fields, so
    // that Druckseiten_Change can tell these writes from typing.
    druckseitenSperre_ = true;
    for (int i = 0; i < 4; ++i) Druckseiten[i].SetText(auftrag.felder[static_cast<std::size_t>(i)]);
    druckseitenSperre_ = false;

    for (int i = 0; i < 2; ++i) Seitenauswahl[i].SetVisible(false);
    // A capture may have left the table's drawing held; the pictures need it on.
    TabelleBusmon.SetRedraw(true);
    Druckbericht bericht;
    // Each entry is the top row of one block, and the table must be scrolled before its picture is
    // taken. With no entry nothing is printed, but the controls still come back.
    for (int zeile : auftrag.obersteZeilen) {
        TabelleBusmon.SetTopRow(zeile);
        bericht.Seite(Application().Print(*this, ui::PrintArea::ClientArea));
        // Only the first picture shows the pointer counters.
        Frame1[0].SetVisible(false);
        Frame1[1].SetVisible(false);
    }
    for (int i = 0; i < 2; ++i) Seitenauswahl[i].SetVisible(true);
    for (ui::Control* c : verborgen) c->SetVisible(true);
    Frame1[0].SetVisible(true);
    Frame1[1].SetVisible(true);
    // The outcome of all pages is gathered in bericht and told once, after the window has its
    // controls back, so no message comes between two pictures.
    bericht.Melden(anwendung_);
}

}  // namespace diagnostics
