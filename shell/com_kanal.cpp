// The byte channel of the main window: one set of members for the engine and the link
// routines, routed to the second library while its route is active, else to the CAN library
// while its route is active, else to the serial port. Errors of the serial component never fail
// a call; its error number stays readable (ComFehler) for the callers that test it.
#include <array>
#include <span>

#include "shell/anwendung.h"
#include "shell/frm_service.h"
#include "shell/programm.h"

namespace shell {

namespace {

// The read buffer of a library read holds bytes 0..256.
constexpr std::size_t kBibliotheksLesepuffer = 257;

enum class Route { Qtrv, Can, Seriell };

Route AktiveRoute(const Programm& p) {
    if (comm::Gesetzt(p.verbindung.QtrvAktiv)) return Route::Qtrv;
    if (comm::Gesetzt(p.verbindung.CanAktiv)) return Route::Can;
    return Route::Seriell;
}

// A count from a library: 0 unless the call succeeded, then the count modulo 256.
std::uint8_t ZaehlerAusBibliothek(std::int32_t ergebnis, std::int32_t anzahl) {
    return ergebnis != 0 ? 0 : static_cast<std::uint8_t>(anzahl & 0xFF);
}

}  // namespace

bool frmService::getComOpen() {
    switch (AktiveRoute(p_)) {
        case Route::Qtrv: return comm::Gesetzt(p_.verbindung.QtrvPortOffen);
        case Route::Can: return comm::Gesetzt(p_.verbindung.CanPortOffen);
        case Route::Seriell: return MSComm1.PortOpen();
    }
    return false;
}

void frmService::setComOpen(bool offen) {
    switch (AktiveRoute(p_)) {
        case Route::Qtrv: p_.verbindung.QtrvPortOffen = offen ? kWahr : kFalsch; break;
        case Route::Can: p_.verbindung.CanPortOffen = offen ? kWahr : kFalsch; break;
        case Route::Seriell: MSComm1.SetPortOpen(offen); break;
    }
}

std::vector<std::uint8_t> frmService::getComInput() {
    const Route route = AktiveRoute(p_);
    if (route == Route::Seriell) return MSComm1.Input();
    std::vector<std::uint8_t> bytes;
    std::uint8_t byte = 0;
    while (bytes.size() < kBibliotheksLesepuffer) {
        const std::int32_t ergebnis = route == Route::Qtrv
                                          ? a_.Qtrv().QTRV_Dll_ConvReadData(byte)
                                          : a_.Dlnex().DLNEX_ConvReadData(byte);
        if (ergebnis != 0) break;
        bytes.push_back(byte);
    }
    return bytes;
}

void frmService::setComOutput(int hoechsterIndex, std::span<const std::uint8_t> bytes) {
    switch (AktiveRoute(p_)) {
        case Route::Qtrv: a_.Qtrv().QTRV_Dll_ConvWriteData(hoechsterIndex, bytes); break;
        case Route::Can: a_.Dlnex().DLNEX_ConvWriteData(hoechsterIndex, bytes); break;
        case Route::Seriell:
            if (hoechsterIndex >= 0 && static_cast<std::size_t>(hoechsterIndex) < bytes.size()) {
                MSComm1.Output(bytes.first(static_cast<std::size_t>(hoechsterIndex) + 1));
            }
            break;
    }
}

std::uint8_t frmService::getComInBufferCount() {
    std::int32_t anzahl = 0;
    switch (AktiveRoute(p_)) {
        case Route::Qtrv: {
            const std::int32_t ergebnis = a_.Qtrv().QTRV_Dll_ConvGetByteCount(anzahl);
            return ZaehlerAusBibliothek(ergebnis, anzahl);
        }
        case Route::Can: {
            const std::int32_t ergebnis = a_.Dlnex().DLNEX_ConvGetByteCount(anzahl);
            return ZaehlerAusBibliothek(ergebnis, anzahl);
        }
        case Route::Seriell: {
            // More than a byte can hold reads as nothing waiting, as the system's byte did.
            const int wartend = MSComm1.InBufferCount();
            return wartend > 255 || MSComm1.LastError() != 0 ? 0 : static_cast<std::uint8_t>(wartend);
        }
    }
    return 0;
}

void frmService::setComInBufferCount(std::int16_t wert) {
    if (AktiveRoute(p_) == Route::Seriell) MSComm1.SetInBufferCount(wert);
}

std::uint8_t frmService::getComOutBufferCount() {
    if (AktiveRoute(p_) != Route::Seriell) return 0;
    const int wartend = MSComm1.OutBufferCount();
    return wartend > 255 || MSComm1.LastError() != 0 ? 0 : static_cast<std::uint8_t>(wartend);
}

void frmService::setComOutBufferCount(std::int16_t wert) {
    if (AktiveRoute(p_) == Route::Seriell) MSComm1.SetOutBufferCount(wert);
}

}  // namespace shell
