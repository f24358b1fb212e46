#pragma once
// TEMPORARY: the first main window "frmService" until the application shell brings the real
// one. It only shows the frame of the main window: the file menu, the status bar with its
// panels and the computer picture. Replace it with the shell's window and delete this file.
#include "platform/host_env.h"
#include "ui/controls.h"

namespace app {

class PlaceholderMainWindow final : public ui::Form {
public:
    PlaceholderMainWindow(ui::App& app, platform::HostEnv env);

    ui::Menu mnuFile{*this, "mnuFile"};
    ui::Menu mnuFileExit{*this, "mnuFileExit", &mnuFile};
    ui::PictureBox DisplayComputer{*this, "DisplayComputer"};
    ui::StatusBar sbrStatus{*this, "sbrStatus"};

protected:
    void Design() override;
    void OnLoad() override;
    void OnResize() override;
    void OnUnload(bool& cancel) override;

private:
    void DrawComputer();
    platform::HostEnv env_;
};

}  // namespace app
