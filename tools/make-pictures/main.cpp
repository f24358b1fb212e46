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

// Set once in main before the first picture is saved; both save functions put it in front of their
// relative names, adding the slash themselves.
QString g_root;

// Writes one picture below g_root and throws when it cannot be written or loaded again. The file
// suffix decides the format, and `quality` has an effect on ".jpg" names only.
void Save(const QImage& image, const QString& relative, int quality = 95) {
    const QString path = g_root + "/" + relative;
    // The relative name may contain folders, such as "Maschinen/", which are made here on first
    // use. The result is not looked at: if the folder is missing, the write below fails and
    // reports it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImageWriter writer(path);
    // The tool names some icons with a capital suffix ("Icon.ICO").
    if (relative.endsWith(".ico", Qt::CaseInsensitive)) writer.setFormat("ico");
    if (relative.endsWith(".jpg", Qt::CaseInsensitive)) writer.setQuality(quality);
    if (!writer.write(image)) {
        throw std::runtime_error("cannot write " + path.toStdString() + ": " +
                                 writer.errorString().toStdString());
    }
    // Tests only that the file can be decoded. A comparison of pixels, as for the GIF, would fail
    // here because JPEG changes colours slightly.
    if (QImage(path).isNull()) throw std::runtime_error("cannot read back " + path.toStdString());
}

// Goes through the project's own encoder instead of QImageWriter and therefore proves the result
// by decoding it with Qt. It makes no folder, so the target folder must exist already.
void SaveGif(const QImage& image, const QString& relative) {
    const QString path = g_root + "/" + relative;
    const std::vector<std::uint8_t> bytes = pictures::EncodeGif(image);
    QFile file(path);
    // The write is attempted only if the file could be opened, and a short write counts as a
    // failure too.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
    // Closing flushes the buffered bytes; the next line opens the same file by its path and has to
    // find it complete.
    file.close();
    // Both images are brought to the same format, so that the loop compares plain colours whatever
    // format the GIF reader returns.
    const QImage back = QImage(path).convertToFormat(QImage::Format_RGB32);
    const QImage drawn = image.convertToFormat(QImage::Format_RGB32);
    // Has to come before the loop, which uses the coordinates of the drawing for both images. A
    // file that could not be decoded gives an empty image and ends here as well.
    if (back.size() != drawn.size()) throw std::runtime_error("GIF read back in another size");
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            // The mask drops the alpha byte and compares red, green and blue only.
            if ((back.pixel(x, y) & 0xFFFFFF) != (drawn.pixel(x, y) & 0xFFFFFF)) {
                throw std::runtime_error("GIF read back differs at " + std::to_string(x) + "," +
                                         std::to_string(y));
            }
        }
    }
}

}  // namespace

// Draws and saves the pictures one after the other. Exit code 0 means that every file was written
// and read back, 1 that a step failed, 2 that the command line was wrong. The first failure ends
// the run, and files written before it stay in place.
int main(int argc, char** argv) {
    // Must be set before the application object is built, which picks its platform plugin then.
    // With "offscreen" the tool runs without a display, and a value from the caller's environment
    // is replaced.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Needed although no window opens, because drawing text uses the font system that this object
    // sets up. Qt also removes the options it knows from argc and argv, so the arguments are
    // counted only afterwards.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-pictures <drive_c folder>\n");
        return 2;
    }
    // The argument comes in the encoding of the system, hence the conversion from local 8-bit
    // text.
    g_root = QString::fromLocal8Bit(argv[1]) + "/Quorvell/Zorvik_Service/Grafik";
    try {
        using namespace pictures;
        // This first call also creates the root folder itself, on which SaveGif relies further
        // down.
        Save(Head(), "head.jpg");
        Save(Banner(), "banner.jpg");
        const auto [computer, computerMask] = Computer();
        Save(computer, "computer_260.jpg");
        // Masks are saved with quality 100 instead of the default 95: they consist of black and
        // white areas, and stronger JPEG compression would leave grey traces along the edges.
        Save(computerMask, "computermask_260.jpg", 100);
        Save(OnOffButton(true), "on.jpg");
        Save(OnOffButton(false), "off.jpg");
        Save(Line(), "linie.jpg");
        // The logo of the bus-configuration views (sample picture).
        const auto [busLogo, busLogoMask] = BusLogo();
        Save(busLogo, "buslogo.jpg");
        Save(busLogoMask, "buslogomask.jpg", 100);
        const auto [machine, machineMask] = Machine();
        Save(machine, "Maschinen/tv260_470_150Pixel.jpg");
        Save(machineMask, "Maschinen/tv260_470_150PixelMask.jpg", 100);
        // The other models: sample pictures named as the machine picture table names them.
        struct Modell {
            const char* datei;  // without ".jpg"; the mask adds "Mask" or its own suffix
            // Spelled out in full rather than derived from `datei`, because the names follow no
            // single rule: "tv23" goes with "tv23Mask", but "T12_16N_150" with "T12_16N_150_Mask".
            const char* maske;
            // The text handed to SampleMachine for the picture. It is independent of the file
            // name: "dozodozmodul_40" is labelled "Asynchron".
            const char* name;
            // The body colour handed to SampleMachine.
            QColor farbe;
        };
        // Shared by the tables below, so a change of one value recolours the pictures of several
        // groups.
        const QColor blau(0x1F, 0x5F, 0xA8), gruen(0x2E, 0x8B, 0x57), rot(0xB0, 0x30, 0x30),
            grau(0x60, 0x6C, 0x78), violett(0x6A, 0x4C, 0x93), orange(0xD0, 0x70, 0x20);
        const Modell modelle[] = {
            {"dorvanix_150Pixel", "dorvanix_150PixelMask", "T330K", blau},
            {"zw310_350_150Pixel", "zw310_350_150PixelMask", "ZW 310/350 K BAT", gruen},
            {"tv470_150Pixel", "tv470_150PixelMask", "T470K", blau},
            {"tv23", "tv23Mask", "T23K", violett},
            {"zw23_17", "zw23_17Mask", "ZW23/17", violett},
            {"zw23_17KQaezt", "zw23_17KQaeztMask", "ZW23/17KQa ezt", violett},
            {"tv13_18", "tv13_18Mask", "TV13/18", orange},
            {"tv12_13", "tv12_13Mask", "TV12/13", orange},
            {"t13n", "t13nMask", "T13N", rot},
            {"t13f", "t13fMask", "T13F", rot},
            {"t17f", "t17fMask", "T17F", rot},
            {"t19k", "t19kMask", "T19K", rot},
            {"t21f", "t21fMask", "T21F", rot},
            {"t310f", "t310fMask", "T310F", rot},
            {"T12_16N_150", "T12_16N_150_Mask", "TV12/16N", orange},
            {"hybridmodulmaschine_1", "hybridmodulmaschine_1Mask", "Hybridmodul-Maschine 1", grau},
            {"ZW270_260KJ_150", "ZW270_260KJ_150Mask", "ZW270_260KH", gruen},
            {"ZW270_260KY_150", "ZW270_260KY_150Mask", "ZW270_260KY", gruen},
            {"ZW270_260KQa_150", "ZW270_260KQa_150Mask", "ZW270_260KQa", gruen},
            {"ZW270_260KQaVemm_150", "ZW270_260KQaVemm_150Mask", "ZW270_260KQaVemm", gruen},
            {"ZW270_280KJ_150", "ZW270_280KJ_150Mask", "ZW270_280KH", gruen},
            {"ZW270_280KY_150", "ZW270_280KY_150Mask", "ZW270_280KY", gruen},
            {"ZW270_280KQa_150", "ZW270_280KQa_150Mask", "ZW270_280KQa", gruen},
            {"ZW270_280KQaVemm_150", "ZW270_280KQaVemm_150Mask", "ZW270_280KQaVemm", gruen},
            {"ZW290_300KJ_150", "ZW290_300KJ_150Mask", "ZW290_300KH", gruen},
            {"ZW290_300KY_150", "ZW290_300KY_150Mask", "ZW290_300KY", gruen},
            {"ZW290_300KQa_150", "ZW290_300KQa_150Mask", "ZW290_300KQa", gruen},
            {"ZW290_300KQaVemm_150", "ZW290_300KQaVemm_150Mask", "ZW290_300KQaVemm", gruen},
            {"ZW270_260KNVX_150", "ZW270_260KNVX_150Mask", "ZW270_260KNVX", gruen},
            {"ZW270_280KNVX_150", "ZW270_280KNVX_150Mask", "ZW270_280KNVX", gruen},
            {"ZW290_300KNVX_150", "ZW290_300KNVX_150Mask", "ZW290_300KNVX", gruen},
            {"T350K_Orvanex_150Pixel", "T350K_Orvanex_150PixelMask", "T350K", grau},
            {"T350K_Tellurn_150Pixel", "T350K_Tellurn_150PixelMask", "T350K_TELLURN", grau},
            {"T24KL_150Pixel", "T24KL_150PixelMask", "T24KL", grau},
        };
        // Picture and mask come from one call, so they belong to the same drawing. They are saved
        // in the size in which SampleMachine returns them; the smaller selections further down
        // scale theirs.
        for (const Modell& m : modelle) {
            const auto [bild, maske] = SampleMachine(m.name, m.farbe);
            Save(bild, QString("Maschinen/") + m.datei + ".jpg");
            Save(maske, QString("Maschinen/") + m.maske + ".jpg", 100);
        }
        // Sample pictures of the standard family's parameter selection: machines, modules, logo.
        const Modell auswahlMaschinen[] = {
            {"tv260_470_40", "tv260_470_40Mask", "TV/X 260/470", blau},
            {"dorvanix_40", "dorvanix_40Mask", "T330K", blau},
            {"zw310_350_40", "zw310_350_40Mask", "ZW 310/350", gruen},
            {"tv470_40", "tv470_40Mask", "T470K", blau},
        };
        for (const Modell& m : auswahlMaschinen) {
            const auto [bild, maske] = SampleMachine(m.name, m.farbe);
            // scaledToWidth keeps the proportions, and picture and mask get the same width so that
            // they still cover each other. Its default mode picks existing pixels without
            // blending, which leaves a black and white mask free of grey.
            Save(bild.scaledToWidth(120), QString("Maschinen/") + m.datei + ".jpg");
            Save(maske.scaledToWidth(120), QString("Maschinen/") + m.maske + ".jpg", 100);
        }
        // Sample pictures of the STM32 head and hybrid-module selections.
        const Modell auswahlStm32[] = {
            {"ZW270_260KJ_40", "ZW270_260KJ_40Mask", "ZW270_260KH", gruen},
            {"ZW270_260KY_40", "ZW270_260KY_40Mask", "ZW270_260KY", gruen},
            {"ZW270_260KQa_40", "ZW270_260KQa_40Mask", "ZW270_260KQa", gruen},
            {"ZW270_260KQaVemm_40", "ZW270_260KQaVemm_40Mask", "ZW270_260KQaVemm", gruen},
            {"ZW270_280KJ_40", "ZW270_280KJ_40Mask", "ZW270_280KH", gruen},
            {"ZW270_280KY_40", "ZW270_280KY_40Mask", "ZW270_280KY", gruen},
            {"ZW270_280KQa_40", "ZW270_280KQa_40Mask", "ZW270_280KQa", gruen},
            {"ZW270_280KQaVemm_40", "ZW270_280KQaVemm_40Mask", "ZW270_280KQaVemm", gruen},
            {"ZW290_300KJ_40", "ZW290_300KJ_40Mask", "ZW290_300KH", gruen},
            {"ZW290_300KY_40", "ZW290_300KY_40Mask", "ZW290_300KY", gruen},
            {"ZW290_300KQa_40", "ZW290_300KQa_40Mask", "ZW290_300KQa", gruen},
            {"ZW290_300KTovel_40", "ZW290_300KTovel_40Mask", "ZW290_300KTovel", gruen},
            {"ZW270_260KNVX_40", "ZW270_260KNVX_40Mask", "ZW270_260KNVX", gruen},
            {"ZW270_280KNVX_40", "ZW270_280KNVX_40Mask", "ZW270_280KNVX", gruen},
            {"ZW290_300KNVX_40", "ZW290_300KNVX_40Mask", "ZW290_300KNVX", gruen},
            {"T350K_Orvanex_40", "T350K_Orvanex_40Mask", "T350K", grau},
            {"T350K_Tellurn_40", "T350K_Tellurn_40Mask", "T350K_TELLURN", grau},
            {"T24KL_40", "T24KL_40Mask", "T24KL", grau},
            {"hybridmodulmaschine_1_40", "hybridmodulmaschine_1_40Mask", "Hybridmodul 1", grau},
        };
        // Handled like the previous table, again 120 pixels wide and in the same folder, so the
        // base names of these tables must differ or a later picture would replace an earlier one.
        for (const Modell& m : auswahlStm32) {
            const auto [bild, maske] = SampleMachine(m.name, m.farbe);
            Save(bild.scaledToWidth(120), QString("Maschinen/") + m.datei + ".jpg");
            Save(maske.scaledToWidth(120), QString("Maschinen/") + m.maske + ".jpg", 100);
        }
        // Sample pictures of the STM32 head update's targets: the small modules, and the MFM.
        const Modell updateModule[] = {
            {"cleanmodul_40", "cleanmodul_40Mask", "Cleanmodul", blau},
            {"dozodozmodul_40", "dozodozmodul_40Mask", "Asynchron", orange},
            {"lademodul_40", "lademodul_40Mask", "Lademodul", rot},
        };
        for (const Modell& m : updateModule) {
            const auto [bild, maske] = SampleMachine(m.name, m.farbe);
            // The same reduction to 120 pixels, but stored in "Module/", which Save creates with
            // the first of these files.
            Save(bild.scaledToWidth(120), QString("Module/") + m.datei + ".jpg");
            Save(maske.scaledToWidth(120), QString("Module/") + m.maske + ".jpg", 100);
        }
        {
            // A block of its own keeps the names `bild` and `maske` local. This picture is not
            // part of the table above because it is saved without scaling.
            const auto [bild, maske] = SampleMachine("MFM", orange);
            Save(bild, "Module/mfm_150.jpg");
            Save(maske, "Module/mfm_150Mask.jpg", 100);
        }
        const Modell auswahlModule[] = {
            {"mfm_fahrmodul_150", "mfm_fahrmodul_150Mask", "MFM-Fahrmodul", orange},
            {"mfm_cleanmodul_150", "mfm_cleanmodul_150Mask", "MFM-Cleanmodul", blau},
            {"mfm_hubmodul_150", "mfm_hubmodul_150Mask", "MFM-Hubmodul", gruen},
            {"mfm_powermodul_150", "mfm_powermodul_150Mask", "Powermodul", rot},
            {"kopf_cpu_150", "kopf_cpu_150Mask", "Kopf-CPU", grau},
            {"dozodozmodul_150", "dozodozmodul_150Mask", "Asynchron", orange},
            {"fahrmodul_150", "fahrmodul_150Mask", "Fahrmodul", orange},
            {"cleanmodul_150", "cleanmodul_150Mask", "Cleanmodul", blau},
            {"hubmodul_150", "hubmodul_150Mask", "Hubmodul", gruen},
            {"zubehoermodul_150", "zubehoermodul_150Mask", "Zubehoer", violett},
            {"lademodul_150", "lademodul_150Mask", "Lademodul", rot},
            {"servicemodul_150", "servicemodul_150Mask", "Servicemodul", grau},
            {"kopf_cpu_top_150", "kopf_cpu_top_150Mask", "Betrieb", grau},
            {"steuerung_t310f_150", "steuerung_t310f_150Mask", "T310F", rot},
        };
        // Unlike the "_40" pictures of the modules these keep the full size of the drawing.
        for (const Modell& m : auswahlModule) {
            const auto [bild, maske] = SampleMachine(m.name, m.farbe);
            Save(bild, QString("Module/") + m.datei + ".jpg");
            Save(maske, QString("Module/") + m.maske + ".jpg", 100);
        }
        // The service module with CAN has no mask of its own: the update window paints it over
        // the plain service module's.
        Save(SampleMachine("Servicemodul CAN", grau).first, "Module/servicemodul_150_CAN.jpg");
        {
            // The T310F's charger: its mask carries a capital suffix.
            const auto [bild, maske] = SampleMachine("T310F-Lader", rot);
            // One drawing is stored under two pairs of names, so both places show the same
            // picture. The upper-case suffix of the masks still gets the JPEG quality, since Save
            // compares suffixes without regard to case.
            Save(bild, "Module/lademodul_T310F.jpg");
            Save(maske, "Module/lademodul_T310FMask.JPG", 100);
            // The Dravlon download window's charger entry: the same pair, its own names.
            Save(bild, "Module/lademodul_T310F_40.jpg");
            Save(maske, "Module/lademodul_T310F_40Mask.JPG", 100);
        }
        // Sample pictures of the add-on kits, each with its "_mask"; the standard family's rows
        // take the "_96Pixel" pictures over the same masks.
        const Modell anbausaetze[] = {
            {"addon_batterie", "addon_batterie_mask", "Batterie", gruen},
            {"addon_fahrantrieb", "addon_fahrantrieb_mask", "Fahrantrieb", orange},
            {"addon_rundum", "addon_rundum_mask", "Rundumleuchte", orange},
            {"addon_sbesen", "addon_sbesen_mask", "Seitenbesen", blau},
            {"addon_filter", "addon_filter_mask", "Filter", grau},
            {"addon_chemie_96Pixel", "addon_chemie_mask", "Chemie", violett},
            {"addon_lownoice_96Pixel", "addon_lownoice_mask", "Leise", violett},
            {"addon_battanzmode", "addon_battanzmode_mask", "Anzeige", gruen},
            {"AddonBrush_129", "AddonBrush_129_mask", "Buerste", blau},
            {"addon_ksb", "addon_ksb_mask", "KSB", blau},
        };
        // The mask names are taken from the table as they stand. For "addon_chemie_96Pixel" the
        // mask is "addon_chemie_mask", without the size in its name, so that the pictures of both
        // sizes of name can share it.
        for (const Modell& m : anbausaetze) {
            const auto [bild, maske] = SampleMachine(m.name, m.farbe);
            Save(bild.scaledToWidth(96), QString("Toolbar/") + m.datei + ".jpg");
            Save(maske.scaledToWidth(96), QString("Toolbar/") + m.maske + ".jpg", 100);
        }
        // Only the picture is saved here, as the masks "addon_fahrantrieb_mask" and
        // "addon_rundum_mask" come from the table above. The label is the part between the two
        // underscores: "addon_fahrantrieb_96Pixel" gives "fahrantrieb".
        for (const char* datei : {"addon_fahrantrieb_96Pixel", "addon_rundum_96Pixel"})
            Save(SampleMachine(QString(datei).section('_', 1, 1), orange)
                     .first.scaledToWidth(96),
                 QString("Toolbar/") + datei + ".jpg");
        // The STM32 rows take the chemical picture at its plain name, over the same mask.
        Save(SampleMachine("Chemie", violett).first.scaledToWidth(96), "Toolbar/addon_chemie.jpg");
        // Sample charger battery pictures "BattDavLader_<type code>" of the STM32 windows.
        for (int typ = 0; typ < 10; ++typ) {
            // The number appears both in the label and in the file name, so the picture on the
            // screen tells which file was loaded: type 3 is labelled "Lader 3" and stored as
            // "BattDavLader_3.jpg".
            const auto [bild, maske] = SampleMachine(QString("Lader %1").arg(typ), gruen);
            const QString name = QString("Batterie/BattDavLader_%1").arg(typ);
            // `name` has no suffix, so that the picture can add ".jpg" and the mask "_mask.jpg" to
            // the same base.
            Save(bild.scaledToWidth(96), name + ".jpg");
            Save(maske.scaledToWidth(96), name + "_mask.jpg", 100);
        }
        // Sample battery pictures "Batt_Typ_<row>" for the rows of "Batterie.txt".
        for (int zeile = 0; zeile < 16; ++zeile) {
            // Rows are counted from 0, so the files run from "Batt_Typ_0" to "Batt_Typ_15". A
            // table with more rows needs a higher limit here.
            const auto [bild, maske] = SampleMachine(QString("Batterie %1").arg(zeile), gruen);
            const QString name = QString("Batterie/Batt_Typ_%1").arg(zeile);
            Save(bild.scaledToWidth(96), name + ".jpg");
            Save(maske.scaledToWidth(96), name + "_mask.jpg", 100);
        }
        {
            // The logo is an ordinary sample machine with another label, reduced to a width of 100
            // pixels. It is stored in the root folder, not with the machines.
            const auto [logo, logoMaske] = SampleMachine("Zorvik", grau);
            Save(logo.scaledToWidth(100), "parameterlogo.jpg");
            Save(logoMaske.scaledToWidth(100), "parameterlogoMask.jpg", 100);
        }
        // The file names from Flags() already end in ".jpg", so only the folder is put in front.
        for (const Flag& flag : Flags()) Save(flag.image, "language/" + flag.file);
        // The position in this list is the number passed to ToolIcon, so the order must match the
        // one ToolIcon uses. Exchanging two names would store the wrong drawing under each of
        // them.
        const char* tools[] = {"busmonitor.jpg",
                               "diagnose.jpg",
                               "testermode.jpg",
                               "addons.jpg",
                               "modulparameterauswahl.jpg",
                               "standardparameter.jpg",
                               "displaytexte.jpg",
                               "download.jpg"};
        // The limit is the length of the list above and has to grow with it; ToolIcon must then
        // know the new number too.
        for (int i = 0; i < 8; ++i) Save(ToolIcon(i), QString("Toolbar/") + tools[i]);
        // The drawing may use at most 256 colours, or the encoder throws; smooth edges or
        // gradients would soon pass that limit. The file lies directly in the root folder, which
        // exists by now.
        SaveGif(ConstructionSite(), "baustelle1.gif");
        Save(SupervisorIcon(), "supervisor.ico");
        // The upper-case suffix is part of the name to be loaded and matters on file systems that
        // tell the cases apart. Save sets the icon format itself, so the spelling does not affect
        // the contents.
        Save(ProgramIcon(), "Icon.ICO");
        Save(UserIcon(), "ni_user.ico");
        Save(DiamondIcon(), "diamond.ICO");
        Save(SevenBitIcon(), "japanprot.ico");
        // The serial port settings dialog (sample pictures; the module pair has the name the
        // dialog gives it).
        const std::pair<std::pair<QImage, QImage>, const char*> paare[] = {
            {Logo(), "logo"},
            {Notebook(), "notebook"},
            {ServiceModule(), "Module/servicemodul_200"}};
        // Each name is a base without suffix and may contain a folder: the last entry becomes
        // "Module/servicemodul_200.jpg" and "Module/servicemodul_200Mask.jpg".
        for (const auto& [paar, name] : paare) {
            Save(paar.first, QString(name) + ".jpg");
            Save(paar.second, QString(name) + "Mask.jpg", 100);
        }
        // The cables are single images without a mask, so they cannot go through the loop above.
        Save(Cable(false), "kabel_rs232.jpg");
        Save(Cable(true), "kabel_usb.jpg");
    } catch (const std::exception& e) {
        // Failures from Save, SaveGif and the GIF encoder arrive here as exceptions, and the
        // message names the file or the reason.
        std::fprintf(stderr, "make-pictures: %s\n", e.what());
        return 1;
    }
    return 0;
}
