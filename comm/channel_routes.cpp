#include "comm/channel_routes.h"

#include <utility>

#include "state/programm.h"

namespace comm {

using namespace state;

namespace {

constexpr int GroessterByteZaehler = 255;

}  // namespace

void Kanalrouten::Merken(Route route) {
    if (route == Route::Seriell) {
        fehler_ = seriell_->LastError();
        return;
    }
    const platform::vendor::InputNotice* hinweis = HinweisDer(route);
    fehler_ = hinweis != nullptr && hinweis->PortLost() ? platform::comm_error::kReadError : 0;
}

Kanalrouten::Route Kanalrouten::AktiveRoute() const {
    if (Gesetzt(p_.verbindung.QtrvAktiv)) return Route::Qtrv;
    if (Gesetzt(p_.verbindung.CanAktiv)) return Route::Can;
    return Route::Seriell;
}

// Reading the open state changes no error number, as reading a property of the serial
// component does not.
bool Kanalrouten::getComOpen() {
    switch (AktiveRoute()) {
        case Route::Qtrv: return Gesetzt(p_.verbindung.QtrvPortOffen);
        case Route::Can: return Gesetzt(p_.verbindung.CanPortOffen);
        case Route::Seriell: return seriell_->PortOpen();
    }
    return false;
}

void Kanalrouten::setComOpen(bool offen) {
    const Route route = AktiveRoute();
    switch (route) {
        case Route::Qtrv: p_.verbindung.QtrvPortOffen = offen ? kWahr : kFalsch; break;
        case Route::Can: p_.verbindung.CanPortOffen = offen ? kWahr : kFalsch; break;
        case Route::Seriell: seriell_->SetPortOpen(offen); break;
    }
    // A library route's open state is a flag of ours, which cannot fail.
    if (route == Route::Seriell)
        Merken(route);
    else
        fehler_ = 0;
    // Input may come from now on: the sleeper looks again and asks the open port to tell.
    if (getComOpen()) {
        if (std::function<void()> melden = std::exchange(beiOeffnung_, {})) melden();
    }
}

std::vector<std::uint8_t> Kanalrouten::getComInput() {
    const Route route = AktiveRoute();
    std::vector<std::uint8_t> bytes;
    if (route == Route::Seriell) {
        bytes = seriell_->Input();
        Merken(route);
        return bytes;
    }
    auto lesen = [&](std::uint8_t& byte) {
        return route == Route::Qtrv ? qtrv_.QTRV_Dll_ConvReadData(byte)
                                    : dlnex_.DLNEX_ConvReadData(byte);
    };
    // One byte per call until the library has none; what does not fit the read buffer is
    // taken and dropped, so it cannot pose as the start of the next answer.
    std::uint8_t byte = 0;
    while (lesen(byte) == 0) {
        if (bytes.size() < BibliotheksLesepuffer) bytes.push_back(byte);
    }
    Merken(route);
    return bytes;
}

void Kanalrouten::setComOutput(int hoechsterIndex, std::span<const std::uint8_t> bytes) {
    const Route route = AktiveRoute();
    switch (route) {
        case Route::Qtrv: qtrv_.QTRV_Dll_ConvWriteData(hoechsterIndex, bytes); break;
        case Route::Can: dlnex_.DLNEX_ConvWriteData(hoechsterIndex, bytes); break;
        case Route::Seriell:
            if (hoechsterIndex >= 0 && static_cast<std::size_t>(hoechsterIndex) < bytes.size())
                seriell_->Output(bytes.first(static_cast<std::size_t>(hoechsterIndex) + 1));
            break;
    }
    Merken(route);
}

std::int32_t Kanalrouten::BibliotheksZaehler(Route route) {
    std::int32_t anzahl = 0;
    const std::int32_t ergebnis = route == Route::Qtrv ? qtrv_.QTRV_Dll_ConvGetByteCount(anzahl)
                                                       : dlnex_.DLNEX_ConvGetByteCount(anzahl);
    return ergebnis == 0 ? anzahl : 0;
}

std::uint8_t Kanalrouten::getComInBufferCount() {
    const Route route = AktiveRoute();
    if (route != Route::Seriell) {
        const std::int32_t anzahl = BibliotheksZaehler(route);
        Merken(route);
        return static_cast<std::uint8_t>(anzahl & 0xFF);
    }
    const int wartend = seriell_->InBufferCount();
    Merken(route);
    // The count is a byte: more than it can hold reads as nothing waiting.
    return fehler_ != 0 || wartend > GroessterByteZaehler ? 0 : static_cast<std::uint8_t>(wartend);
}

void Kanalrouten::setComInBufferCount(std::int16_t wert) {
    const Route route = AktiveRoute();
    if (route == Route::Seriell) seriell_->SetInBufferCount(wert);
    Merken(route);
}

std::uint8_t Kanalrouten::getComOutBufferCount() {
    const Route route = AktiveRoute();
    if (route != Route::Seriell) {
        fehler_ = 0;
        return 0;
    }
    const int wartend = seriell_->OutBufferCount();
    Merken(route);
    if (fehler_ != 0) return 0;
    // A fuller buffer than a byte can count is still not empty.
    return static_cast<std::uint8_t>(wartend > GroessterByteZaehler ? GroessterByteZaehler
                                                                    : wartend);
}

void Kanalrouten::setComOutBufferCount(std::int16_t wert) {
    const Route route = AktiveRoute();
    if (route == Route::Seriell) seriell_->SetOutBufferCount(wert);
    Merken(route);
}

bool Kanalrouten::EingangMelden(std::function<void()> melden) {
    beiOeffnung_ = {};
    // Nothing arrives on a closed channel, whichever route it takes (a library route whose
    // port a drop closed holds the line until it is left); its opening tells instead.
    if (!getComOpen() && !Gesetzt(p_.verbindung.OfflineTestmode)) {
        beiOeffnung_ = std::move(melden);
        return true;
    }
    switch (AktiveRoute()) {
        case Route::Qtrv: return qtrvHinweis_ && qtrvHinweis_->NotifyOnInput(std::move(melden));
        case Route::Can: return dlnexHinweis_ && dlnexHinweis_->NotifyOnInput(std::move(melden));
        case Route::Seriell: return seriell_->EingangMelden(std::move(melden));
    }
    return false;
}

bool Kanalrouten::EingangWartet() {
    const Route route = AktiveRoute();
    if (route != Route::Seriell) {
        const bool wartet = BibliotheksZaehler(route) > 0;
        Merken(route);
        return fehler_ == 0 && wartet;
    }
    const int wartend = seriell_->InBufferCount();
    Merken(route);
    return fehler_ == 0 && wartend > 0;
}

}  // namespace comm
