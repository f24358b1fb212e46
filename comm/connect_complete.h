#pragma once
// When a connect has found its machine. Each route brings the link up at its own step: the
// serial connects once the machine's type is read, the second library's route as soon as the
// hello asks for it, before the identification (15, 16) names the family and the type. What a
// lost link owes the machine, and what is opened for the machine just found, waits for this.
namespace state {
struct Programm;
}

namespace comm {

// The machine answers from a boot loader (of the standard set, or a single controller's).
bool ImBootloader(const state::Programm& p);

// Online, detection ended, and the machine known: by its type, as a boot loader, which has
// none of its own, or as a single controller, whose connect has identified it before going
// online (with a type, or with none where its machine code names none).
bool VerbindungVollstaendig(const state::Programm& p);

}  // namespace comm
