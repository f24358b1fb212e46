/*
 * Makes a picture of a form's client area, with a drawn title strip if wanted, and puts it on
 * paper or into a PDF. Printing tries the default printer first and falls back to a numbered PDF
 * when that is not allowed, not there or not successful. The result tells the caller which of the
 * two happened, with the file's Windows path for a PDF, or that both failed.
 */
#include "qtview/form_printer.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

#include "platform/host_files.h"
#include "platform/host_path.h"
#include "qtview/windows_path.h"

namespace qtview {

namespace {

constexpr const char* kDruckordner = "C:\\Quorvell\\";
constexpr int kDruckDateinummerMax = 100000;

void DruckbildAufSeite(QPainter& painter, const QImage& bild, const QRect& seite) {
    // Fits the page without distortion and enlarges small pictures too: 800 by 600 on a page of
    // 1000 by 2000 becomes 1000 by 750, at the top left.
    const QSize groesse = bild.size().scaled(seite.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(seite.topLeft(), groesse), bild);
}

}  // namespace

QImage FormPrinter::Picture(QWidget& client, const QString& caption, ui::PrintArea area) {
    const QImage inhalt = client.grab().toImage();
    if (area == ui::PrintArea::ClientArea) return inhalt;
    const QFontMetrics fm(client.font());
    // The strip grows with the client's font, leaving 8 pixels beyond the text height; the content
    // moves down by the same amount.
    const int kopf = fm.height() + 8;
    QImage bild(inhalt.width(), inhalt.height() + kopf, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter painter(&bild);
    painter.fillRect(QRect(0, 0, bild.width(), kopf), QColor(0, 0, 128));
    painter.setPen(Qt::white);
    painter.drawText(QRect(4, 0, bild.width() - 8, kopf), Qt::AlignVCenter | Qt::AlignLeft,
                     caption);
    painter.drawImage(0, kopf, inhalt);
    return bild;
}

ui::PrintResult FormPrinter::Print(const QImage& picture) {
    const QPrinterInfo standard = QPrinterInfo::defaultPrinter();
    bool gedruckt = false;
    if (printerAllowed_ && !standard.isNull()) {
        QPrinter printer(standard, QPrinter::HighResolution);
        QPainter painter;
        if (painter.begin(&printer)) {
            DruckbildAufSeite(painter, picture, painter.viewport());
            // Only a successful end counts as printed; otherwise the PDF is made as well.
            gedruckt = painter.end();
        }
    }
    if (gedruckt) return {ui::PrintTarget::Printer, {}};
    const std::filesystem::path pdf = PdfFallback(picture);
    if (pdf.empty()) return {ui::PrintTarget::Failed, {}};
    return {ui::PrintTarget::File, WindowsPathOf(env_, pdf)};
}

std::filesystem::path FormPrinter::PdfFallback(const QImage& picture) {
    const std::filesystem::path ordner = platform::HostPath(env_, kDruckordner);
    std::error_code fehler;
    // An error here is not checked: without the folder, the open below fails with something other
    // than EEXIST and the empty path reports it.
    std::filesystem::create_directories(ordner, fehler);
    // Takes the lowest free number, from Druck_1.pdf to Druck_99999.pdf; when all are taken the
    // result is empty.
    for (int n = 1; n < kDruckDateinummerMax; ++n) {
        const std::filesystem::path datei = ordner / ("Druck_" + std::to_string(n) + ".pdf");
        // Claim the name: an existing print keeps its file.
        const int fd = ::open(datei.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return {};
        }
        ::close(fd);
        // The page is made in memory and written whole: the PDF writer itself does not tell
        // a full disk, the file writer does, and a failed write leaves no half page behind.
        QBuffer seite;
        seite.open(QIODevice::WriteOnly);
        bool geschrieben = false;
        {
            // The block ends painter and writer before the buffer's bytes are read.
            QPdfWriter pdf(&seite);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            QPainter painter;
            if (painter.begin(&pdf)) {
                DruckbildAufSeite(painter, picture, painter.viewport());
                geschrieben = painter.end();
            }
        }
        const QByteArray& bytes = seite.data();
        if (geschrieben &&
            platform::WriteFileAtomic(
                datei, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))
                .ok()) {
            return datei;
        }
        std::filesystem::remove(datei, fehler);  // no empty page left behind
        return {};
    }
    return {};
}

}  // namespace qtview
