/*
 * Supplies the row count and the grid measures for the two sorts of table. Line tables take their
 * rows from the fixed form, record tables from the count handed over by Geladen, so for those
 * Geladen must come before Zeilen() is used.
 */
#include "displaytext/table_policies.h"

namespace displaytext {

namespace {

class Zeilenpolitik final : public Tabellenpolitik {
public:
    using Tabellenpolitik::Tabellenpolitik;
    // 257 messages of two lines, for example, give 514 rows.
    int Zeilen() const override { return form_.meldungen * form_.zeilenProMeldung; }
    bool Platzhalter() const override { return true; }
    bool Zeilennummer() const override { return form_.zeilenProMeldung > 1; }
    Rastermass Mass() const override {
        return {900, Zeilennummer() ? 700.0 : 0.0, 250, 220, 120, 6050, 6500, 5550};
    }
};

class Satzpolitik final : public Tabellenpolitik {
public:
    using Tabellenpolitik::Tabellenpolitik;
    int Zeilen() const override { return zaehlung_.meldungAnzahl; }
    bool Platzhalter() const override { return false; }
    bool Zeilennummer() const override { return false; }
    Rastermass Mass() const override {
        if (form_.zeichen > 16) return {800, 0, 250, 220, 10, 6250, 6400, 5700};
        // Column 1 keeps a width of 700 here but stays empty, since Zeilennummer() is false.
        return {900, 700, 250, 220, 120, 6050, 6500, 5550};
    }
};

}  // namespace

std::unique_ptr<Tabellenpolitik> ZeilenpolitikFuer(Tabellenart art) {
    return std::make_unique<Zeilenpolitik>(art);
}

std::unique_ptr<Tabellenpolitik> SatzpolitikFuer(Tabellenart art) {
    return std::make_unique<Satzpolitik>(art);
}

}  // namespace displaytext
