#include "comm/status_poll.h"

#include "comm/controller_families.h"
#include "comm/mode_control.h"
#include "state/programm.h"

namespace comm {

using namespace state;

namespace {

constexpr std::uint8_t Bit(int n) { return static_cast<std::uint8_t>(1u << n); }
constexpr std::uint8_t StatB0Abgelehnt = Bit(6);
// Error numbers are shown once this many status answers have arrived.
constexpr std::int16_t AntwortenBisFehlernummernKomplett = 50;

void ModusbitsUebernehmen(state::Programm& p) {
    Modusflags& m = p.modus;
    const std::uint8_t b = m.StatB1;
    if (b & Bit(0)) m.ModusNormal = kWahr;
    if (b & Bit(1)) {
        // On an STM32 head machine (head class 2 or 3) the module behind the head is the MFM.
        const bool mfm = p.maschine.KopfUntertyp == 2 || p.maschine.KopfUntertyp == 3;
        (mfm ? m.MfmUpdateModus : m.CleanmodulUpdateModus) = kWahr;
    }
    if (b & Bit(2)) m.BootModusAktiv = kWahr;
    if (b & Bit(3)) m.DisplaytextModus = kWahr;
    if (b & Bit(4)) m.ServiceModusAktiv = kWahr;
    if (b & Bit(5)) m.TestmodusAktiv = kWahr;
    if (b & Bit(6)) m.NichtErlaubt = kWahr;
    // Bit 7 means what the bits 2 and 3 beside it say.
    if (b & Bit(7)) {
        if (Gesetzt(m.BootModusAktiv)) {
            m.BootloaderEinschritt = kWahr;
        } else if (Gesetzt(m.DisplaytextModus)) {
            m.OnboardladerUpdateModus = kWahr;
            m.DisplaytextModus = kFalsch;
        } else {
            m.ZapiUpdateModus = kWahr;
        }
    }
}

// One nibble of a 4-byte bit field: byte index / 2, low nibble for an even index.
void NibbleSetzen(std::array<std::uint8_t, 4>& tabelle, int index, std::uint8_t wert) {
    std::uint8_t& byte = tabelle[static_cast<std::size_t>(index / 2)];
    if (index % 2 == 0)
        byte = static_cast<std::uint8_t>((byte & 0xF0) | wert);
    else
        byte = static_cast<std::uint8_t>((byte & 0x0F) | (wert << 4));
}

// STM32 head: every status answer carries one nibble of the module status tables and one
// nibble of a module's error number each in StatB3 and StatB4.
void Stm32ModultabellenFortschreiben(state::Programm& p) {
    Modultabelle& t = p.module;
    const Modusflags& m = p.modus;
    const int n = m.StatB2 >> 4;
    const auto wert = static_cast<std::uint8_t>(m.StatB2 & 0x0F);
    auto& tabelle = n < 6 ? t.ModulStatusKomm : n < 12 ? t.ModulStatusKonfig : t.ModulFehlerAktiv;
    NibbleSetzen(tabelle, n % 6, wert);

    t.ModulFehlerNummer[m.StatB3 >> 4] = static_cast<std::uint8_t>(m.StatB3 & 0x0F);
    std::uint8_t& nummer = t.ModulFehlerNummer[m.StatB4 >> 4];
    nummer = static_cast<std::uint8_t>((nummer & 0x0F) | ((m.StatB4 & 0x0F) << 4));
}

}  // namespace

void StatusAntwortAuswerten(Antwort& a) {
    state::Programm& p = a.p;
    Modusflags& m = p.modus;
    m.StatB0 = a.Byte(3);
    m.StatB1 = a.Byte(4);
    m.StatB2 = a.Byte(5);
    m.StatB3 = a.Byte(6);
    m.StatB4 = a.Byte(7);
    Erledigt(a);

    ModusFlagsLoeschen(p);
    if (m.StatB0 & StatB0Abgelehnt) Abgelehnt(a);
    ModusFlagsLoeschen(p);
    ModusbitsUebernehmen(p);

    if (p.maschine.Steuerungsfamilie == FamilieStm32Kopf) Stm32ModultabellenFortschreiben(p);

    if (!Gesetzt(p.module.FehlerNummernKomplett)) {
        ++p.module.StatusAntwortZaehler;
        if (p.module.StatusAntwortZaehler >= AntwortenBisFehlernummernKomplett)
            p.module.FehlerNummernKomplett = kWahr;
    }
}

}  // namespace comm
