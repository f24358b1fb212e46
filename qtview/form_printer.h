#pragma once
// Prints a form's window as it is shown: its client area, or the whole window with the caption
// drawn above it, one page each, scaled to the page, on the default printer without a dialog.
// Without a printer each print becomes a one-page PDF in "C:\Quorvell\" named "Druck_<n>.pdf"
// by a running number; the file is created exclusively, so no earlier print is overwritten.
#include <QImage>
#include <filesystem>
#include <string>

#include "platform/host_env.h"
#include "ui/request.h"

class QWidget;

namespace qtview {

class FormPrinter {
public:
    explicit FormPrinter(platform::HostEnv env) : env_(std::move(env)) {}

    // The picture of a print: `client` (and, for the whole window, the caption above it).
    static QImage Picture(QWidget& client, const QString& caption, ui::PrintArea area);
    // Prints the picture; says where it went: the printer, the PDF written instead (named as
    // the program names files, "C:\\Quorvell\\Druck_1.pdf"), or nowhere when neither worked.
    ui::PrintResult Print(const QImage& picture);
    // A tests' switch: act as if there were no printer.
    void SetPrinterAllowed(bool allowed) { printerAllowed_ = allowed; }

private:
    std::filesystem::path PdfFallback(const QImage& picture);

    platform::HostEnv env_;
    bool printerAllowed_ = true;

};

}  // namespace qtview
