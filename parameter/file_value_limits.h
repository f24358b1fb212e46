#pragma once
// The rows whose values a value file brought outside their limits. They are kept beside the
// parameter images, which outlive the editor windows, so that a window opened again over the
// same image still marks them and still asks before a write sends them; the machine's block,
// the defaults or a write that went through replace them. One per program, in the state store
// (anwendung.Zustand<Dateiwertgrenzen>()).
#include <map>
#include <string>

namespace parameter {

struct Dateiwertgrenzen {
    // By editor and module type: each parameter row out of limits with the value it held as
    // the file brought it. A row whose value changed since (typed, read) is no longer the file's.
    std::map<std::string, std::map<int, double>> zeilen;
};

}  // namespace parameter
