#pragma once
// Where the tool keeps its per-user settings: one application title, one section, and the keys
// that the start-up, the language load, the password, the operating-hour windows and the
// record of cut writes use.
#include <string_view>

namespace shell::einstellung {

inline constexpr std::string_view kAnwendung = "Serviceprogramm Trasselwerk";
inline constexpr std::string_view kSektion = "Einstellungen";

inline constexpr std::string_view kSoftwareVersion = "Software-Version";
inline constexpr std::string_view kComAnschluss = "COM-Anschluß";
inline constexpr std::string_view kLandesSprache = "Landes-Sprache";
inline constexpr std::string_view kSupervisorPasswort = "SV-PW";
inline constexpr std::string_view kMasterPasswort = "SV-PW-Master";
inline constexpr std::string_view kBsKopfCpu = "BS-KopfCpu";
inline constexpr std::string_view kBsCleanmodul = "BS-Cleanmodul";
// The writes the line cut or an Abbruch ended, which the next start still tells
// (unfinished_runs_setting.h).
inline constexpr std::string_view kUnvollstaendigeSchreiblaeufe = "Unvollständige-Schreibläufe";

// The version this program writes at every start.
inline constexpr std::string_view kVersion = "V8.2";

}  // namespace shell::einstellung
