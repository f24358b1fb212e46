#pragma once
// Parameter descriptions read from the parameter list files, and the display text of each
// row's value cell. The tables are never cleared: a row that a later list does not describe
// keeps what an earlier list left (type 0, hidden, in a fresh program). Offset and step are
// held in 32 bits, so every value a list may carry (-65535..65535) fits.
//
// Module editors (standard, hybrid module, STM32 head): [row 0..265][ModulTyp 0..21].
// Single-controller editors (hybrid, compact, Dravlon, STM32 compact): [row 0..1000].
//
// Only the parameter windows use them: one per program, in the state store
// (anwendung.Zustand<Parameterlisten>()).
#include <array>
#include <cstdint>
#include <string>

#include "state/parameter_images.h"

namespace parameter {

template <typename T>
using Einzelzeilen = std::array<T, 1001>;

struct Parameterlisten {
    // --- module editors ---
    state::ZeilenJeModul<std::string> ParameterName{};  // row name
    state::ZeilenJeModul<std::uint8_t> ParameterTyp{};  // 0 none, 1 uchar, 2 char, 3 uint, 4 int
    state::ZeilenJeModul<std::string>
        ParameterBeschreibung{};                            // long description ("@" = line break)
    state::ZeilenJeModul<std::string> ParameterFaktor{};    // scaling factor as written in the list
    state::ZeilenJeModul<std::int32_t> ParameterMin{};      // smallest raw value
    state::ZeilenJeModul<std::int32_t> ParameterMax{};      // largest raw value
    state::ZeilenJeModul<std::uint8_t> ParameterZugriff{};  // 1 R/W, 2 R/S, 3 RO, 0 nothing
    state::ZeilenJeModul<std::string> ParameterEinheit{};   // unit text
    state::ZeilenJeModul<std::int32_t> ParameterOffset{};   // raw offset
    state::ZeilenJeModul<std::int32_t> ParameterSchritt{};  // step; raw values are multiples of it
    state::ZeilenJeModul<std::uint8_t>
        ParameterEditierbar{};                             // 0 supervisor only; 1 user, green cell
    state::ZeilenJeModul<std::string> ParameterAnzeige{};  // display text of the row's value cell

    // --- single-controller editors ---
    Einzelzeilen<std::string> SingleParamName{};          // row name
    Einzelzeilen<std::uint8_t> SingleParamTyp{};          // 0..4 as above; 5 uint32, 6 int32
    Einzelzeilen<std::string> SingleParamBeschreibung{};  // long description
    Einzelzeilen<std::string> SingleParamFaktor{};        // scaling factor as written
    Einzelzeilen<std::int32_t> SingleParamMin{};          // smallest raw value
    Einzelzeilen<std::int32_t> SingleParamMax{};          // largest raw value
    Einzelzeilen<std::uint8_t> SingleParamZugriff{};      // 1 R/W, 2 R/S, 3 RO, 0 nothing
    Einzelzeilen<std::string> SingleParamEinheit{};       // unit text
    Einzelzeilen<std::int32_t> SingleParamOffset{};       // raw offset
    Einzelzeilen<std::int32_t> SingleParamSchritt{};      // step
    Einzelzeilen<std::uint8_t> SingleParamEditierbar{};   // as ParameterEditierbar
    Einzelzeilen<std::int32_t> SingleParamCanIndex{};     // CAN index of the CAN lists (kept only)
    Einzelzeilen<std::int32_t> SingleParamCanSubindex{};  // CAN sub-index (kept only)
    Einzelzeilen<std::string> SingleParamAnzeige{};       // display text of the row's value cell
};

}  // namespace parameter
