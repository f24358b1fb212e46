#pragma once
// What watched widgets painted, each as a region in its own coordinates, and how often their
// layout was asked to place them anew.
#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>
#include <algorithm>
#include <map>

namespace persontest {

class PaintRecorder final : public QObject {
public:
    void Watch(QWidget* widget) {
        widget->installEventFilter(this);
        painted_[widget] = QRegion();
        layouts_[widget] = 0;
    }
    const QRegion& Of(QWidget* widget) const { return painted_.at(widget); }
    bool Any() const {
        return std::any_of(painted_.begin(), painted_.end(),
                           [](const auto& entry) { return !entry.second.isEmpty(); });
    }
    // The layout requests the widget received: each lays out what its layout holds.
    int LayoutsOf(QWidget* widget) const { return layouts_.at(widget); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint)
            painted_[widget] += static_cast<QPaintEvent*>(event)->region();
        if (event->type() == QEvent::LayoutRequest) ++layouts_[widget];
        return false;
    }

private:
    std::map<QWidget*, QRegion> painted_;
    std::map<QWidget*, int> layouts_;
};

}  // namespace persontest
