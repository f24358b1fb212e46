#pragma once
// Ending the program: both maker libraries are de-initialised (the second library first, the
// CAN library once more when its route is wanted), then the program ends at once through the
// loop's exit request. Every wait unwinds with ui::ExitRequested; no other window runs its
// unload handling, and nothing is written on the way out.
namespace shell {

class Anwendung;

// Does not return: throws ui::ExitRequested.
[[noreturn]] void ProgrammBeenden(Anwendung& anwendung);

}  // namespace shell
