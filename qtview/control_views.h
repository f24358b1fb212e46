#pragma once
// The views of each kind of control (one file per family of kinds).
#include <QRect>
#include <QString>
#include <cstdint>
#include <memory>

#include "qtview/control_view.h"

class QWidget;

namespace ui {
class Label;
class Frame;
class CommandButton;
class CheckBox;
class OptionButton;
class TextBox;
class MaskEdBox;
class RichTextBox;
class ListBox;
class ComboBox;
class RangeControl;
class ProgressBar;
class PictureBox;
class Image;
class StatusBar;
class FlexGrid;
class TreeView;
class Line;
}  // namespace ui

namespace qtview {

class ViewContext;

std::unique_ptr<ControlView> MakeLabelView(ui::Label&, ViewContext&, QWidget* parent);
std::unique_ptr<ControlView> MakeFrameView(ui::Frame&, ViewContext&, QWidget* parent);
std::unique_ptr<ControlView> MakeCommandButtonView(ui::CommandButton&, ViewContext&,
                                                   QWidget* parent);
std::unique_ptr<ControlView> MakeCheckBoxView(ui::CheckBox&, ViewContext&, QWidget* parent);
std::unique_ptr<ControlView> MakeOptionButtonView(ui::OptionButton&, ViewContext&, QWidget* parent);
std::unique_ptr<ControlView> MakeTextBoxView(ui::TextBox&, ViewContext&, QWidget* parent);
std::unique_ptr<ControlView> MakeMaskEdBoxView(ui::MaskEdBox&, ViewContext&, QWidget* parent);
std::unique_ptr<ControlView> MakeRichTextBoxView(ui::RichTextBox&, ViewContext&, QWidget* parent);
std::unique_ptr<ControlView> MakeListBoxView(ui::ListBox&, ViewContext&, QWidget* parent);
std::unique_ptr<ControlView> MakeComboBoxView(ui::ComboBox&, ViewContext&, QWidget* parent);
// Horizontal and vertical scroll bars and the slider.
std::unique_ptr<ControlView> MakeRangeView(ui::RangeControl&, ViewContext&, QWidget* parent);
std::unique_ptr<ControlView> MakeProgressBarView(ui::ProgressBar&, ViewContext&, QWidget* parent);
std::unique_ptr<ControlView> MakePictureBoxView(ui::PictureBox&, ViewContext&, QWidget* parent);
std::unique_ptr<ControlView> MakeImageView(ui::Image&, ViewContext&, QWidget* parent);
std::unique_ptr<ControlView> MakeStatusBarView(ui::StatusBar&, ViewContext&, QWidget* parent);
// How often the panels of a status bar's widget have worked out the height their text needs
// (0 for any other widget).
std::uint64_t StatusPanelHeightsMeasured(const QWidget& barWidget);
std::unique_ptr<ControlView> MakeFlexGridView(ui::FlexGrid&, ViewContext&, QWidget* parent);
// How many cells a grid's widget has painted so far: a grid paints only the cells whose look
// changed (0 for any other widget).
std::uint64_t GridCellsPainted(const QWidget& gridWidget);
// How many cells a grid's widget has read from its model to make their looks: only those whose
// version or selection changed since it made them (0 for any other widget).
std::uint64_t GridCellsRead(const QWidget& gridWidget);
// How often a grid's widget has painted anything so far (0 for any other widget).
std::uint64_t GridRenders(const QWidget& gridWidget);
// How often a grid's widget has worked out where its rows, columns and scroll bars lie.
std::uint64_t GridFramesPlaced(const QWidget& gridWidget);
// Where a grid's widget shows a cell (widget coordinates, the part inside the cells' area) and
// the text it shows there, as of its last sync. An empty rectangle when the cell is not on
// screen: scrolled out of view, beyond the widget, or not a grid's widget at all.
struct ShownCell {
    QRect rect;
    QString text;
};
ShownCell GridCellShown(const QWidget& gridWidget, int row, int col);
std::unique_ptr<ControlView> MakeTreeViewView(ui::TreeView&, ViewContext&, QWidget* parent);
std::unique_ptr<ControlView> MakeLineView(ui::Line&, ViewContext&, QWidget* parent);

}  // namespace qtview
