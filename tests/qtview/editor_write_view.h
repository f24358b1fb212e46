#pragma once
// What the parameter editors' view tests judge once a person's value stands in a grid cell: the
// value typed again, Return and at once a click on the write button (its press and release a
// loop turn apart); the machine's memory changed in that value and its checksum alone; the
// emptied cell read back; Abbruch closing the editor.
#include <gtest/gtest.h>

#include <QString>
#include <cstddef>
#include <functional>
#include <string>

#include "parameter/parameter_editor.h"
#include "platform/byte_channel.h"
#include "rig_view.h"

namespace persontest {

struct Sofortschreiben {
    int zeile;
    int wert;
    std::string geschrieben;  // the status text of a write that went out
    // The machine's memory around the value, and how many of its bytes the write may change
    // (the value and its checksum, as that memory shows them).
    std::function<platform::Bytes()> speicher;
    int hoechstensGeaendert;
    const char* geaendertWas;
};

inline void SofortSchreibenUndZuruecklesen(RigView& bild, parameter::Parametereditor& e,
                                           const Sofortschreiben& s) {
    const platform::Bytes vorher = s.speicher();
    bild.EintragenUndSofortKlicken(e.Tabelle, s.zeile, 10, QString::number(s.wert),
                                   e.WriteMaschine);

    EXPECT_EQ(e.Statuszeile.Caption(), s.geschrieben) << "the write went out";
    const platform::Bytes nachher = s.speicher();
    int geaendert = 0;
    for (std::size_t i = 0; i < vorher.size(); ++i) geaendert += vorher[i] != nachher[i];
    EXPECT_GE(geaendert, 1);
    EXPECT_LE(geaendert, s.hoechstensGeaendert) << s.geaendertWas;

    e.Tabelle.SetTextMatrix(s.zeile, 10, "");
    bild.Klick(e.ReadMaschine);
    EXPECT_EQ(e.Tabelle.TextMatrix(s.zeile, 10), std::to_string(s.wert)) << "read back";
    bild.Klick(e.Abbruch);
    EXPECT_FALSE(e.Visible());
}

}  // namespace persontest
