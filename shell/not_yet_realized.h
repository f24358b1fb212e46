#pragma once
// The notice for functions that are not available yet: a construction-site picture behind a
// red text, with an OK button. No menu calls it.
namespace shell {

class Anwendung;

void NochNichtRealisiert(Anwendung& anwendung);

}  // namespace shell
