#pragma once
// Shared state of the firmware downloads and the image converters.
#include <cstdint>
#include <string>

#include "state/vb_types.h"

namespace state {

struct Firmwarezustand {
    VbBool UpdateAbbruch = kFalsch;     // -1 ends every running download or update loop
    VbBool DownloadFertig = kFalsch;    // -1 ends a module-boot-loader step machine with success
    std::int32_t BlockByteNr = 0;       // byte counter 1..64 while a block is read from the file
    VbBool MeldungQuittiert = kFalsch;  // the download window's message panel was acknowledged
    VbBool EepromGeloescht = kFalsch;   // the standard head loaded its EEPROM defaults first

    // --- downloads in progress (shown by the status bar, read by the engine) ---
    VbBool ServicemodulUpdateLaeuft = kFalsch;  // the service module is being updated
    VbBool CleanmodulUpdateLaeuft = kFalsch;    // a Cleanmodul download runs behind the head
    VbBool MfmUpdateLaeuft = kFalsch;           // an MFM module download runs behind the head
    VbBool ZapiUpdateLaeuft = kFalsch;          // a ZAPI drive-module download runs behind the head

    // --- hand-over from the STM32 head hub to the module update ---
    VbBool UpdateCleanmodul1 = kFalsch;    // load clean module 1
    VbBool UpdateCleanmodul2 = kFalsch;    // load clean module 2
    VbBool UpdateZapiAsynchron = kFalsch;  // load the asynchronous drive module
    VbBool UpdateZapiDualPM = kFalsch;     // load the dual PM drive module
    std::string UpdateModulDatei;          // image file to load

    // --- converter kind, set by the converter menus (one -1, the others 0) ---
    VbBool KonvKopfCpuPic = kFalsch;       // head CPU (PIC) Intel-HEX image
    VbBool KonvKopfCpuStm32 = kFalsch;     // head CPU (STM32) Intel-HEX image
    VbBool KonvCleanmodul = kFalsch;       // Cleanmodul Intel-HEX image
    VbBool KonvServicemodul = kFalsch;     // service module Intel-HEX image
    VbBool KonvZapiFahrmodul = kFalsch;    // ZAPI drive module Intel-HEX image
    VbBool KonvHybridFirmware = kFalsch;   // hybrid controller firmware
    VbBool KonvHybridTexte = kFalsch;      // hybrid controller texts
    VbBool KonvKompaktFirmware = kFalsch;  // compact controller firmware
    VbBool KonvKompaktTexte = kFalsch;     // compact controller texts
    VbBool KonvMfmModul = kFalsch;         // MFM module firmware
};

}  // namespace state
