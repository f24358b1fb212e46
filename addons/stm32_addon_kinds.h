/*
 * Ties each window name to one variant record. The classes override nothing: their constructors
 * pass name and record to Stm32Anbausatzfenster, whose flow they share, so a difference between
 * the windows belongs in the record and not here.
 */
#pragma once
// The five STM32 add-on windows by name, each the one flow with its variant's data.
#include "addons/stm32_addon_window.h"

namespace addons {

class M_KopfSTM32_Addons final : public Stm32Anbausatzfenster {
public:
    M_KopfSTM32_Addons(ui::App& app, shell::Anwendung& a)
        : Stm32Anbausatzfenster(app, a, "M_KopfSTM32_Addons", VarianteZwMedium()) {}
};

class M_KopfSTM32_Addons_T350K final : public Stm32Anbausatzfenster {
public:
    M_KopfSTM32_Addons_T350K(ui::App& app, shell::Anwendung& a)
        : Stm32Anbausatzfenster(app, a, "M_KopfSTM32_Addons_T350K", VarianteT350K()) {}
};

class M_KopfSTM32_Addons_T24KL final : public Stm32Anbausatzfenster {
public:
    M_KopfSTM32_Addons_T24KL(ui::App& app, shell::Anwendung& a)
        : Stm32Anbausatzfenster(app, a, "M_KopfSTM32_Addons_T24KL", VarianteT24KL()) {}
};

class M_KopfSTM32_Addons_T470K final : public Stm32Anbausatzfenster {
public:
    M_KopfSTM32_Addons_T470K(ui::App& app, shell::Anwendung& a)
        : Stm32Anbausatzfenster(app, a, "M_KopfSTM32_Addons_T470K", VarianteT470K()) {}
};

// Its record starts as a copy of the one for M_KopfSTM32_Addons_T470K, so a change there reaches
// this window too unless the copy sets the field again.
class STM32_Kompakt_Addons final : public Stm32Anbausatzfenster {
public:
    STM32_Kompakt_Addons(ui::App& app, shell::Anwendung& a)
        : Stm32Anbausatzfenster(app, a, "STM32_Kompakt_Addons", VarianteStm32Kompakt()) {}
};

}  // namespace addons
