#pragma once
// What the window-layout check asks of a control's content, beyond its caption: grid cells and
// headings that fit their columns, no scrollable column scrolled out of view at the start,
// status panels inside their bar and apart, pictures that fit their box, list entries that fit
// their list. Each returns "" when all is well, else what is wrong.
#include <string>
#include <vector>

class QWidget;

namespace ui {
class Control;
}

namespace layoutcheck {

// One finding per cell that does not fit.
std::vector<std::string> GridFaults(const ui::Control& control, QWidget& widget);
std::string GridColumnFault(const ui::Control& control);
std::string StatusPanelFault(QWidget& widget);
std::string PictureFault(const ui::Control& control);
std::string ListFault(const ui::Control& control, QWidget& widget);

}  // namespace layoutcheck
