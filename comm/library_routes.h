#pragma once
// Starting and leaving the two library routes. A route is started by the engine at the start of
// a cycle once it is wanted; it is left only together with its library's de-initialisation,
// which clears its wanted and active flags together.
namespace comm {

struct Enginekontext;

// Step 3 of the cycle: starts a wanted CAN or second-library route, and leaves the second
// library's route once the channel reads as closed.
void BibliotheksroutenSteuern(Enginekontext& e);

void CanRouteVerlassen(Enginekontext& e);
void QtrvRouteVerlassen(Enginekontext& e);

}  // namespace comm
