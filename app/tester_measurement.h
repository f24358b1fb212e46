#pragma once
// For scripts/measure-tester: after start-up the program connects by the computer picture, opens
// the machine tester by its menu and ticks every row the screen uses, so it polls them all until
// --quit-after ends it. The windows named in `offeneFenster` are shown modeless before the
// tester opens, so that their share while nothing changes in them can be measured.
// For scripts/measure-tester's idle run, VerbundenRuhenVorbereiten only connects: the program
// then sits online with nothing but the status poll.
#include <string>
#include <vector>

namespace shell {
class Anwendung;
}

void TesterMessungVorbereiten(shell::Anwendung& anwendung, int familienPosition,
                              std::vector<std::string> offeneFenster = {});
void VerbundenRuhenVorbereiten(shell::Anwendung& anwendung, int familienPosition);
