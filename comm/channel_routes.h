#pragma once
// The byte channel's three routes: the second library while its route is active, else the CAN
// library while its route is active, else the serial component. While a library route is
// active the open state is the route's own flag (QtrvPortOffen, CanPortOffen), the output count
// is 0 and the serial buffers are left alone.
#include <cstdint>
#include <span>
#include <vector>

#include "comm/engine_services.h"
#include "comm/serial_component.h"
#include "platform/vendor/dlnex_library.h"
#include "platform/vendor/input_notice.h"
#include "platform/vendor/qtrv_library.h"

namespace state {
struct Programm;
}

namespace comm {

// A library read takes at most this many bytes (its buffer holds bytes 0..256); more that
// arrived at once are drained and dropped.
inline constexpr std::size_t BibliotheksLesepuffer = 257;

class Kanalrouten final : public Bytekanal {
public:
    Kanalrouten(state::Programm& p, SeriellesBauteil& seriell,
                platform::vendor::DlnexLibrary& dlnex, platform::vendor::QtrvLibrary& qtrv)
        : p_(p),
          seriell_(&seriell),
          dlnex_(dlnex),
          qtrv_(qtrv),
          dlnexHinweis_(dynamic_cast<platform::vendor::InputNotice*>(&dlnex)),
          qtrvHinweis_(dynamic_cast<platform::vendor::InputNotice*>(&qtrv)) {}

    // The serial component behind the serial route: its port number is chosen here, and a test
    // puts a component of its own behind the main window's channel.
    SeriellesBauteil& Seriell() const { return *seriell_; }
    void SeriellSetzen(SeriellesBauteil& seriell) { seriell_ = &seriell; }

    bool getComOpen() override;
    void setComOpen(bool offen) override;
    std::vector<std::uint8_t> getComInput() override;
    void setComOutput(int hoechsterIndex, std::span<const std::uint8_t> bytes) override;
    std::uint8_t getComInBufferCount() override;
    void setComInBufferCount(std::int16_t wert) override;
    std::uint8_t getComOutBufferCount() override;
    void setComOutBufferCount(std::int16_t wert) override;
    bool EingangWartet() override;
    // Each route tells through its own watch; a library without a notice is asked by the
    // engine every few ms. A closed channel tells when it opens.
    bool EingangMelden(std::function<void()> melden) override;
    int ComFehler() const override { return fehler_; }
    int ComPortNummer() const override { return seriell_->CommPort(); }

private:
    enum class Route { Qtrv, Can, Seriell };
    Route AktiveRoute() const;
    // The byte count a library reports: 0 unless the call succeeded.
    std::int32_t BibliotheksZaehler(Route route);
    // Records the error of the call just made: the serial component's number, or on a library
    // route a read error once the library's port went away (its calls cannot say so).
    void Merken(Route route);
    platform::vendor::InputNotice* HinweisDer(Route route) const {
        return route == Route::Qtrv ? qtrvHinweis_ : route == Route::Can ? dlnexHinweis_ : nullptr;
    }

    state::Programm& p_;
    SeriellesBauteil* seriell_;
    platform::vendor::DlnexLibrary& dlnex_;
    platform::vendor::QtrvLibrary& qtrv_;
    // The libraries' notices of arriving input, where they give one.
    platform::vendor::InputNotice* dlnexHinweis_;
    platform::vendor::InputNotice* qtrvHinweis_;
    // The promise given while the serial port was closed; its opening runs it.
    std::function<void()> beiOeffnung_;
    int fehler_ = 0;
};

}  // namespace comm
