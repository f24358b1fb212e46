/*
 * Seeds module memory: the display cells go through Module, the sample words through FindModule,
 * where a null result skips the module.
 */
#include "sim/developer_cells.h"

namespace sim {

void InstallDisplayCells(Machine& machine) {
    machine.Module(kDisplayCellsModule).Write16(kDisplayCellsAddress, kSampleDisplayCells);
}

void InstallStm32SampleWords(Machine& machine) {
    for (const SampleWord& word : kStm32SampleWords) {
        if (BusModule* module = machine.FindModule(word.module))
            module->Write16(kSampleWordAddress, word.bytes);
    }
}

}  // namespace sim
