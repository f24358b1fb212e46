#pragma once
// The drawings of the install tree's pictures. Every function returns the finished image;
// pictures with a transparent part come with their mask (black where the picture is, white
// around it), drawn from the same shapes.
#include <QColor>
#include <QImage>
#include <QString>
#include <utility>
#include <vector>

namespace pictures {

struct Flag {
    QString file;  // "flagge_deutschland.jpg" ...
    QImage image;
};

std::vector<Flag> Flags();

QImage Head();
QImage Banner();
std::pair<QImage, QImage> Computer();  // picture, mask
QImage OnOffButton(bool on);
QImage Line();
std::pair<QImage, QImage> Machine();  // picture, mask
// A sample machine picture with the model name, for the models without a photograph.
std::pair<QImage, QImage> SampleMachine(const QString& model, QColor body);
QImage ToolIcon(int tool);  // 0..7 in the order of the toolbox
QImage ConstructionSite();  // the "not yet realized" notice, flat colours for GIF
// Window icons: the program's, and those the main window shows for the library routes.
QImage SupervisorIcon();
QImage ProgramIcon();
QImage UserIcon();
QImage DiamondIcon();
QImage SevenBitIcon();  // the window icon while the 7-bit framing is on
// The logo of the bus-configuration views, with its mask.
std::pair<QImage, QImage> BusLogo();

// The serial port settings dialog's samples: logo, notebook and service module with their masks,
// and the RS232 and USB cables.
std::pair<QImage, QImage> Logo();
std::pair<QImage, QImage> Notebook();
std::pair<QImage, QImage> ServiceModule();
QImage Cable(bool usb);

}  // namespace pictures
