#pragma once
// Test fixture for the form model: a fresh App on the virtual loop and forms that write their
// events into one shared log, so a test can check the order in which a toolkit fires them.
#include <functional>
#include <string>
#include <vector>

#include "tests/support/virtual_loop.h"
#include "ui/controls.h"

class FormTest : public VirtualLoopTest {
protected:
    ui::App app{loop};
    std::vector<std::string> log;

    // The log entries that start with one of the given prefixes, in order.
    std::vector<std::string> LogOf(std::initializer_list<std::string> prefixes) const {
        std::vector<std::string> out;
        for (const std::string& entry : log) {
            for (const std::string& p : prefixes) {
                if (entry.rfind(p, 0) == 0) {
                    out.push_back(entry);
                    break;
                }
            }
        }
        return out;
    }
};

// A window with a few controls whose events go into the log. Hooks let a test add behaviour.
class LoggingForm : public ui::Form {
public:
    LoggingForm(ui::App& app, std::string name, std::vector<std::string>& log)
        : Form(app, std::move(name)), log_(log) {
        cmdOk.OnClick = [this] {
            Note("cmdOk.Click");
            if (onOk) onOk();
        };
        cmdCancel.OnClick = [this] {
            Note("cmdCancel.Click");
            if (onCancel) onCancel();
        };
        Timer1.OnTimer = [this] {
            if (onTimer) onTimer();
        };
    }

    ui::Label lblInfo{*this, "lblInfo"};
    ui::TextBox txtName{*this, "txtName"};
    ui::CommandButton cmdOk{*this, "cmdOk"};
    ui::CommandButton cmdCancel{*this, "cmdCancel"};
    ui::Timer Timer1{*this, "Timer1"};

    std::function<void()> onLoad, onActivate, onOk, onCancel, onTimer;
    std::function<void(bool&, ui::UnloadMode)> onQueryUnload;
    int designRuns = 0;

protected:
    void Design() override {
        ++designRuns;
        SetCaption(Name() + " caption");
        lblInfo.SetCaption("design");
        txtName.SetText("");
        cmdOk.SetCaption("OK");
        cmdCancel.SetCaption("Abbruch");
        Timer1.SetEnabled(false);
    }
    void OnLoad() override {
        Note("Load");
        if (onLoad) onLoad();
    }
    void OnActivate() override {
        Note("Activate");
        if (onActivate) onActivate();
    }
    void OnDeactivate() override { Note("Deactivate"); }
    void OnResize() override { Note("Resize"); }
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override {
        Note("QueryUnload(" + std::to_string(static_cast<int>(mode)) + ")");
        if (onQueryUnload) onQueryUnload(cancel, mode);
    }
    void OnUnload(bool& /*cancel*/) override { Note("Unload"); }

    void Note(const std::string& what) { log_.push_back(Name() + "." + what); }

private:
    std::vector<std::string>& log_;
};
