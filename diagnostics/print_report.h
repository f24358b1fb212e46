#pragma once
// Where the pages of one print run went, told to the person after the run: nothing to tell
// when the printer took them; the PDF files written instead (no printer); or that a page
// could go neither to a printer nor into a file.
#include <string>
#include <vector>

#include "ui/request.h"

namespace shell {
class Anwendung;
}

namespace diagnostics {

// Message texts of group 1.
inline constexpr int kDruckDateiText = 60;
inline constexpr int kDruckFehlerText = 61;

class Druckbericht {
public:
    void Seite(const ui::PrintResult& seite);
    // The text to show, "" when every page went to the printer: the failure text, then the
    // file text with the files below it.
    std::string Text(const std::string& dateiText, const std::string& fehlerText) const;
    // Shows the text with an OK button and waits for it, unless there is nothing to tell.
    void Melden(shell::Anwendung& anwendung) const;

private:
    std::vector<std::string> dateien_;
    bool fehler_ = false;
};

}  // namespace diagnostics
