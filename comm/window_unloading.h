#pragma once
// Unloading every window but the main window when the connection is lost, so that no window
// goes on with a machine that is gone.
#include <cstdint>

namespace ui {
class App;
class Form;
}  // namespace ui

namespace comm {

// While another window than `hauptfenster` is loaded, brings the first of them (in load order)
// to the front and unloads it; a window that refuses is skipped and the next one is tried.
// `zaehler` counts the attempts; at 101 the windows are taken to reload themselves and the
// function gives up, returning false (the program must end). True when only the main window,
// or windows that refused, are left.
bool AndereFensterEntladen(ui::App& app, const ui::Form& hauptfenster, std::int16_t& zaehler);

}  // namespace comm
