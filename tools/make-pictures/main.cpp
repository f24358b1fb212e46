// make-pictures: draws the pictures of the install tree.
//
//   make-pictures <drive_c folder>      e.g. make-pictures data/drive_c
//
// Writes below <drive_c>/Quorvell/Zorvik_Service/Grafik/ the pictures the main window loads,
// with the folders and names the tool uses. Each file is read back after writing; the GIF is
// compared pixel by pixel with its drawing. The output is committed with the repository.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "drawings.h"
#include "gif_writer.h"

namespace {

QString g_root;

void Save(const QImage& image, const QString& relative, int quality = 95) {
    const QString path = g_root + "/" + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImageWriter writer(path);
    // The tool names some icons with a capital suffix ("Icon.ICO").
    if (relative.endsWith(".ico", Qt::CaseInsensitive)) writer.setFormat("ico");
    if (relative.endsWith(".jpg")) writer.setQuality(quality);
    if (!writer.write(image)) {
        throw std::runtime_error("cannot write " + path.toStdString() + ": " +
                                 writer.errorString().toStdString());
    }
    if (QImage(path).isNull()) throw std::runtime_error("cannot read back " + path.toStdString());
}

void SaveGif(const QImage& image, const QString& relative) {
    const QString path = g_root + "/" + relative;
    const std::vector<std::uint8_t> bytes = pictures::EncodeGif(image);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size())) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
    file.close();
    const QImage back = QImage(path).convertToFormat(QImage::Format_RGB32);
    const QImage drawn = image.convertToFormat(QImage::Format_RGB32);
    if (back.size() != drawn.size()) throw std::runtime_error("GIF read back in another size");
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if ((back.pixel(x, y) & 0xFFFFFF) != (drawn.pixel(x, y) & 0xFFFFFF)) {
                throw std::runtime_error("GIF read back differs at " + std::to_string(x) + "," +
                                         std::to_string(y));
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-pictures <drive_c folder>\n");
        return 2;
    }
    g_root = QString::fromLocal8Bit(argv[1]) + "/Quorvell/Zorvik_Service/Grafik";
    try {
        using namespace pictures;
        Save(Head(), "head.jpg");
        Save(Banner(), "banner.jpg");
        const auto [computer, computerMask] = Computer();
        Save(computer, "computer_260.jpg");
        Save(computerMask, "computermask_260.jpg", 100);
        Save(OnOffButton(true), "on.jpg");
        Save(OnOffButton(false), "off.jpg");
        Save(Line(), "linie.jpg");
        const auto [machine, machineMask] = Machine();
        Save(machine, "Maschinen/tv260_470_150Pixel.jpg");
        Save(machineMask, "Maschinen/tv260_470_150PixelMask.jpg", 100);
        for (const Flag& flag : Flags()) Save(flag.image, "language/" + flag.file);
        const char* tools[] = {"busmonitor.jpg", "diagnose.jpg", "testermode.jpg",
                               "addons.jpg", "modulparameterauswahl.jpg", "standardparameter.jpg",
                               "displaytexte.jpg", "download.jpg"};
        for (int i = 0; i < 8; ++i) Save(ToolIcon(i), QString("Toolbar/") + tools[i]);
        SaveGif(ConstructionSite(), "baustelle1.gif");
        Save(SupervisorIcon(), "supervisor.ico");
        Save(ProgramIcon(), "Icon.ICO");
        Save(UserIcon(), "i_user.ico");
        Save(DiamondIcon(), "diamond.ICO");
        Save(SevenBitIcon(), "japanprot.ico");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-pictures: %s\n", e.what());
        return 1;
    }
    return 0;
}
