#pragma once
// For scripts/measure-tester: after start-up the program connects by the computer picture, opens
// the machine tester by its menu and ticks every row the screen uses, so it polls them all until
// --quit-after ends it.
namespace shell {
class Anwendung;
}

void TesterMessungVorbereiten(shell::Anwendung& anwendung, int familienPosition);
