#pragma once
// The system dialogs that answer the model's requests: open and save file dialogs and message
// boxes. They never block: the program's code waits for the answer in its own nested loop.
#include <QPointer>
#include <unordered_map>

#include "platform/host_env.h"

class QDialog;
class QWidget;

namespace ui {
class Request;
}

namespace qtview {

class RequestDialogs {
public:
    explicit RequestDialogs(platform::HostEnv env) : env_(std::move(env)) {}
    ~RequestDialogs();
    RequestDialogs(const RequestDialogs&) = delete;
    RequestDialogs& operator=(const RequestDialogs&) = delete;

    // Opens the dialog for a request (help requests need none).
    // `locale`: the program's language for the dialog's list ("de", "fr" …; "" the host's).
    void Show(ui::Request& request, QWidget* parent, const std::string& locale = {});
    // The waiting code is gone: close the request's dialog without answering.
    void Withdraw(ui::Request& request);
    // The open dialog of a request (tests), or nullptr.
    QDialog* DialogOf(const ui::Request& request) const;

private:
    QDialog* MakeFileDialog(ui::Request& request, QWidget* parent, const std::string& locale);
    QDialog* MakeMessageBox(ui::Request& request, QWidget* parent);

    platform::HostEnv env_;
    std::unordered_map<const ui::Request*, QPointer<QDialog>> open_;
};

// "Text files|*.txt|All|*.*" as Qt's name filters: "Text files (*.txt)", "All (*)".
QStringList NameFiltersOf(const std::string& filter);

}  // namespace qtview
