#pragma once
// A fault that strikes one write of a sequence: the n-th write the machine hears from now on
// (any of its write commands: 13, 11, 27, 31), on the step the test names. A first step heard
// again (the tool repeating it after a lost answer) counts as another write.
//
//   FaultOnWrite(machine, 3, {.kind = FaultKind::DropAnswer}) carries the third write out and
//   loses its acknowledgement; {.kind = FaultKind::Silent} neither carries it out nor answers.
#include "sim/fault.h"
#include "sim/machine.h"

namespace sim {

enum class WriteStep {
    First,   // the step that carries the data
    Commit,  // the step that carries the write out
};

// `fault.command` is set to the struck step's command byte; `times` and `after` count answers to
// that byte from the n-th write on. n starts at 1; n below 1 arms nothing. Throws nothing.
void FaultOnWrite(Machine& machine, int n, Fault fault, WriteStep step = WriteStep::Commit);

}  // namespace sim
