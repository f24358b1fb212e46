// Every registered window, opened in the offline test mode, as the Qt view draws it on two
// screens: no caption wider (or, broken at its blanks, taller) than its control, measured with the
// font the view gives the widget, and no visible control outside its window's client area. A
// picture of each window is kept beside the test program (window_layout/<screen>/<name>.png),
// unless ZORVIK_LAYOUT_PICTURES is 0 (writing them is half the check's time).
// Every language is checked on both screens, once its file is shipped. Beyond the captions: no
// control past the frame that holds it, grid cells and headings that fit their columns, no column
// scrolled out of view, status panels inside their bar and apart and no panel text shortened,
// pictures that fit their box, list entries that fit their list (layout_content_checks.h).
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "addons/addons_windows.h"
#include "layout_content_checks.h"
#include "diagnostics/diagnostics_windows.h"
#include "displaytext/displaytext_windows.h"
#include "factory/factory_windows.h"
#include "firmware/firmware_windows.h"
#include "parameter/parameter_windows.h"
#include "qt_program.h"
#include "qtview/convert.h"
#include "qtview/form_window.h"
#include "tests/addons/sample_battery_table.h"
#include "shell/frm_meldung.h"
#include "shell/frm_service.h"
#include "shell/language_table.h"
#include "shell/shell_windows.h"
#include "status/status_windows.h"
#include "tester/tester_windows.h"
#include "ui/basic_controls.h"

namespace {

struct LayoutScreen {
    int width;
    int height;
    int language = 0;  // the flag index the program starts in
};

// The plain text as a widget shows it, without accelerator markers.
QString ShownWithoutMnemonic(QString text) {
    text.remove(QRegularExpression("&(?!&)"));
    return text.replace("&&", "&");
}

// The height a text takes when broken at its blanks to `width`; the widest word when one does not
// fit at all.
struct WrappedSize {
    int widestWord = 0;
    int height = 0;
};
WrappedSize WrappedSizeOf(const QString& text, const QFontMetrics& fm, int width) {
    WrappedSize size;
    for (const QString& line : text.split('\n')) {
        for (const QString& word : line.split(' ', Qt::SkipEmptyParts))
            size.widestWord = std::max(size.widestWord, fm.horizontalAdvance(word));
    }
    size.height =
        fm.boundingRect(QRect(0, 0, std::max(1, width), 100000), Qt::TextWordWrap, text).height();
    return size;
}

bool SizedToItsText(const ui::Control& control) {
    return control.Kind() == ui::ControlKind::Label &&
           static_cast<const ui::Label&>(control).AutoSize();
}

// What does not fit in one control's widget; empty when all does.
std::string CaptionFault(const ui::Control& control, QWidget& w) {
    std::ostringstream out;
    const QFontMetrics fm(w.font());
    auto report = [&](const QString& text, int need, int have, const char* what) {
        out << "caption \"" << text.toStdString() << "\" needs " << need << " px " << what
            << ", has " << have;
    };
    if (auto* label = qobject_cast<QLabel*>(&w); label && !qobject_cast<QStatusBar*>(w.parent())) {
        const QString text = label->text();
        if (text.trimmed().isEmpty()) return {};
        const QRect inside = label->contentsRect();
        const WrappedSize size = WrappedSizeOf(text, fm, inside.width());
        if (size.widestWord > inside.width()) {
            report(text, size.widestWord, inside.width(), "wide");
        } else if (size.height > inside.height() + (SizedToItsText(control) ? 0 : fm.descent())) {
            // The descenders of the last line may touch the edge, as they do on the classic label;
            // a label sized to its text shows them whole.
            report(text, size.height, inside.height(), "high");
        }
    } else if (auto* button = qobject_cast<QPushButton*>(&w)) {
        const QString text = ShownWithoutMnemonic(button->text());
        if (text.trimmed().isEmpty() || !button->icon().isNull()) return {};
        constexpr int kButtonFrame = 8;
        int widest = 0;
        for (const QString& line : text.split('\n'))
            widest = std::max(widest, fm.horizontalAdvance(line));
        const int lines = static_cast<int>(text.count('\n')) + 1;
        if (widest > w.width() - kButtonFrame) {
            report(text, widest, w.width() - kButtonFrame, "wide");
        } else if (lines * fm.lineSpacing() > w.height()) {
            report(text, lines * fm.lineSpacing(), w.height(), "high");
        }
    } else if (auto* box = qobject_cast<QAbstractButton*>(&w)) {
        // Check and option buttons: the indicator and the text on one line.
        if (box->text().trimmed().isEmpty()) return {};
        if (box->sizeHint().width() > w.width())
            report(ShownWithoutMnemonic(box->text()), box->sizeHint().width(), w.width(), "wide");
    } else if (control.Kind() == ui::ControlKind::Frame) {
        const auto& frame = static_cast<const ui::Frame&>(control);
        if (frame.BorderStyle() == ui::Border::None || frame.Caption().empty()) return {};
        const QString text = qtview::PlainCaption(frame.Caption(), true);
        // The caption starts 7 px in, with 2 px of room either side, and needs as much at the end.
        const int need = fm.horizontalAdvance(text) + 7 + 4 + 2;
        if (need > w.width()) report(text, need, w.width(), "wide");
    } else if (auto* bar = qobject_cast<QStatusBar*>(&w)) {
        for (QLabel* panel : bar->findChildren<QLabel*>()) {
            if (!panel->isVisibleTo(bar) || panel->text().trimmed().isEmpty()) continue;
            const int need = fm.horizontalAdvance(panel->text());
            const int have = panel->contentsRect().width() - panel->indent();
            if (panel->text().endsWith(QChar(0x2026))) {
                // Shortened by the view to fit its panel.
                out << "panel shows \"" << panel->text().toStdString() << "\" in " << have << " px";
                break;
            }
            if (need > have) {
                report(panel->text(), need, have, "wide in its panel");
                break;
            }
            if (!bar->rect().contains(panel->geometry())) {
                out << "panel \"" << panel->text().toStdString() << "\" lies outside its bar";
                break;
            }
        }
    }
    return out.str();
}

std::string RectText(const QRect& r) {
    std::ostringstream out;
    out << r.width() << "x" << r.height() << " at (" << r.x() << ", " << r.y() << ")";
    return out.str();
}

// One finding: the window, the control ("Name" or "Name(index)") and what is wrong with its
// sizes.
struct LayoutFault {
    std::string window;
    std::string control;
    std::string what;
};

// Every fault of one window.
std::vector<LayoutFault> WindowFaults(qtview::QtView& view, const ui::Form& form) {
    std::vector<LayoutFault> faults;
    qtview::FormWindow* window = view.WindowOf(form);
    if (window == nullptr) return {{form.Name(), "", "no window"}};
    QWidget* client = window->Client();
    const QRect area = client->rect();
    for (const ui::Control* control : form.Controls()) {
        QWidget* w = view.WidgetOf(*control);
        if (w == nullptr || !w->isVisibleTo(client) || w->size().isEmpty()) continue;
        const std::string name =
            control->Name() +
            (control->Index() >= 0 ? "(" + std::to_string(control->Index()) + ")" : std::string());
        const QRect at(w->mapTo(client, QPoint(0, 0)), w->size());
        if (!area.contains(at)) {
            faults.push_back({form.Name(), name,
                              RectText(at) + " outside the client area " + RectText(area)});
        } else if (const ui::Control* box = control->Container();
                   box != nullptr && control->Kind() != ui::ControlKind::Label) {
            // Inside its window but past the edge of the frame or picture box that holds it,
            // which cuts it off there. (A label's box reaches beyond its text; the caption
            // check measures the text.)
            QWidget* holder = view.WidgetOf(*box);
            if (holder != nullptr && w->parentWidget() == holder &&
                !holder->rect().contains(w->geometry())) {
                faults.push_back({form.Name(), name,
                                  RectText(w->geometry()) + " past its container " + box->Name() +
                                      " " + RectText(holder->rect())});
            }
        }
        if (const std::string fault = CaptionFault(*control, *w); !fault.empty())
            faults.push_back({form.Name(), name, "(" + RectText(at) + "): " + fault});
        std::vector<std::string> content = layoutcheck::GridFaults(*control, *w);
        for (std::string fault :
             {layoutcheck::GridColumnFault(*control), layoutcheck::StatusPanelFault(*w),
              layoutcheck::PictureFault(*control), layoutcheck::ListFault(*control, *w)})
            content.push_back(std::move(fault));
        for (const std::string& fault : content)
            if (!fault.empty()) faults.push_back({form.Name(), name, fault});
    }
    return faults;
}

// Findings that are known and not mended yet, each with why; anything else fails the check. A
// control is named without its index (the whole array); "*" stands for every window.
struct KnownLayoutFinding {
    const char* window;
    const char* control;
    const char* reason;
    const char* about = "";  // when given, only findings whose text holds it
};
constexpr KnownLayoutFinding kKnownLayoutFindings[] = {
    {"*", "RahmenlinieOben", "download frame lines lie half past the client edge by design"},
    {"*", "RahmenlinieUnten", "download frame lines lie half past the client edge by design"},
    {"*", "RahmenlinieLinks", "download frame lines lie half past the client edge by design"},
    {"*", "RahmenlinieRechts", "download frame lines lie half past the client edge by design"},
    // Widths the design gives, too small for some of the texts shown in them.
    // The testers' measured-value grids: column widths in per cent of the frame and Arial bold.
    {"*", "Messwerttabelle",
     "tick-column heading wider than the 7 % column in the smallest font in most languages",
     "cell (0, 0)"},
    {"frmModulKonfig", "MSFlexGrid",
     "a status word 1 px wider than the design's first column in the smallest font",
     "\"Kommunikation in Ordnung\""},
    {"M_Hybridmodul_Modulkonfig", "MSFlexGrid",
     "a status word 1 px wider than the design's first column in the smallest font",
     "\"Kommunikation in Ordnung\""},
    {"frmErrorArchiv", "ErrorTabelle", "heading \"Bezeichnung\" 8 px wider than its column"},
    {"frmAddons", "DisplayAddon", "row picture 96 px in a box of the row's height less 80 twips"},
    {"M_KopfSTM32_Addons", "DisplayAddon",
     "row picture 96 px in a box of the row's height less 80 twips"},
    {"M_KopfSTM32_Addons", "ComboAddon", "entries in the design's Courier 11 wider than the list"},
    {"hybridAddons", "ComboAddon",
     "battery entries in the design's Courier 11 wider than the list"},
    {"kompaktAddons", "ComboAddon",
     "battery entries in the design's Courier 11 wider than the list"},
    {"frmAddons", "ComboAddon", "nl entry in the design's Courier 11 wider than the list"},
    {"M_Hybridmodul_Parameter_Auswahl", "Modultyp", "module names a few px wider than the list"},
    {"frmparameter_auswahl", "Modultyp", "module names 1 px wider than the list"},
    {"hybridsoftwaredownload", "Maschinentyp", "ru machine-type entry 7 px wider than the list"},
    {"hybridtextdownload", "Maschinentyp", "ru machine-type entry 7 px wider than the list"},
};

bool KnownLayoutFindingFor(const LayoutFault& fault) {
    const std::string control = fault.control.substr(0, fault.control.find('('));
    for (const KnownLayoutFinding& known : kKnownLayoutFindings) {
        const bool window = std::string_view(known.window) == "*" || fault.window == known.window;
        if (window && control == known.control && fault.what.find(known.about) != std::string::npos)
            return true;
    }
    return false;
}

class WindowLayoutTest : public ::testing::TestWithParam<LayoutScreen> {};

TEST_P(WindowLayoutTest, EveryWindowFitsItsCaptionsAndControls) {
    const LayoutScreen screen = GetParam();
    const shell::Sprachzeile& language = *shell::SprachzeileVon(screen.language);
    const std::string languageFolder(language.ordner.substr(0, language.ordner.size() - 1));
    if (!ZORVIK_ALLE_SPRACHEN_PFLICHT &&
        !std::filesystem::exists(std::filesystem::path(ZORVIK_SOURCE_DIR) /
                                 "data/drive_c/Quorvell/Zorvik_Service/language" / languageFolder /
                                 shell::FormularDateiName(language))) {
        GTEST_SKIP() << "no " << languageFolder << " language file in the install tree yet";
    }
    QtProgramm programm;
    shell::Anwendung& anwendung = programm.Starten();
    // After the view, which takes the size of the offscreen platform's screen.
    programm.app.SetScreenSize(screen.width * ui::kTwipsPerPixel,
                               screen.height * ui::kTwipsPerPixel);
    shell::ShellFensterRegistrieren(anwendung);
    parameter::ParameterFensterRegistrieren(anwendung);
    status::StatusFensterRegistrieren(anwendung);
    firmware::FirmwareFensterRegistrieren(anwendung);
    tester::TesterFensterRegistrieren(anwendung);
    displaytext::DisplaytextFensterRegistrieren(anwendung);
    factory::WerkparameterFensterRegistrieren(anwendung);
    diagnostics::DiagnoseFensterRegistrieren(anwendung);
    addons::AddonsFensterRegistrieren(anwendung);
    const QString folder =
        QCoreApplication::applicationDirPath() +
        QString("/window_layout/%1x%2").arg(screen.width).arg(screen.height) +
        (screen.language == 0 ? QString() : "_" + qtview::ToQString(languageFolder));
    QDir(folder).removeRecursively();
    const bool pictures = qEnvironmentVariable("ZORVIK_LAYOUT_PICTURES") != "0";
    if (pictures) QDir().mkpath(folder);
    ui::Loop& loop = programm.loop;
    qtview::QtView& view = *programm.view;
    std::set<const ui::Form*> checked;
    std::vector<LayoutFault> faults;
    int windows = 0;
    int boxes = 0;
    auto check = [&](const ui::Form& form, const QString& picture) {
        view.Sync();
        if (pictures) view.Grab(form).save(folder + "/" + picture + ".png");
        for (LayoutFault& fault : WindowFaults(view, form)) faults.push_back(std::move(fault));
    };
    // The message box comes back with other texts: each showing is checked, then answered with
    // its close button as a person would (a question counts as "no").
    auto isBox = [&](const ui::Form& form) { return form.Name() == "frmMeldung"; };
    auto boxShown = [&] {
        return anwendung.Erstellt<shell::frmMeldung>() &&
               anwendung.Fenster<shell::frmMeldung>().Visible();
    };
    auto isNew = [&](const ui::Form& form) {
        return form.Loaded() && form.Visible() && !isBox(form) && checked.count(&form) == 0 &&
               form.Name() != "frmService";
    };
    // Checks every window that shows itself (the one asked for, and what it opens), then closes
    // it as a person would, which also ends the waits and polling loops of a window that runs
    // one; a window that refuses to close is hidden.
    auto checkShown = [&] {
        if (boxShown()) {
            shell::frmMeldung& box = anwendung.Fenster<shell::frmMeldung>();
            check(box, QString("frmMeldung_%1").arg(++boxes));
            box.CloseByUser();
        }
        for (ui::Form* form : programm.app.Forms()) {
            if (!isNew(*form)) continue;
            checked.insert(form);
            ++windows;
            check(*form, qtview::ToQString(form->Name()));
            if (!form->CloseByUser() && form->Visible()) form->Hide();
        }
        const std::vector<ui::Request*> pending = programm.app.PendingRequests();
        for (ui::Request* request : pending) request->Cancel();
    };
    auto somethingNew = [&] {
        if (boxShown()) return true;
        for (ui::Form* form : programm.app.Forms())
            if (isNew(*form)) return true;
        return !programm.app.PendingRequests().empty();
    };
    // Watches inside every wait a window runs, the start-up's boxes included; taken back before
    // the locals it uses go.
    platform::CallbackId watchId{};
    std::function<void()> watch = [&] {
        watchId = loop.When(somethingNew, watch);
        checkShown();
    };
    watchId = loop.When(somethingNew, watch);
    anwendung.Start();
    shell::frmService& haupt = anwendung.Fenster<shell::frmService>();
    if (screen.language != 0) haupt.ImageFlagge[screen.language].ClickByUser();
    ASSERT_EQ(anwendung.P().sprache.SpracheGeladen, screen.language);
    haupt.mnuofflinemode_Click();
    addontest::BeispieltabelleAblegen(anwendung);
    ASSERT_TRUE(anwendung.P().verbindung.OfflineTestmode == state::kWahr);
    ++windows;
    check(haupt, "frmService");

    for (const std::string& name : anwendung.Verzeichnis().Namen()) {
        anwendung.Verzeichnis().Zeigen(name, ui::ShowMode::Modeless);
        checkShown();
        // A window closed by its own handlers may still want a turn to settle.
        loop.Post([] {});
        loop.DoEvents();
    }
    loop.Cancel(watchId);
    EXPECT_GT(windows, 20) << "the registered windows did not open";
    std::ostringstream list;
    int unknown = 0;
    for (const LayoutFault& fault : faults) {
        const bool known = KnownLayoutFindingFor(fault);
        if (!known) ++unknown;
        list << "\n  " << (known ? "(known) " : "") << fault.window << "." << fault.control
             << " " << fault.what;
    }
    std::cout << windows << " windows and " << boxes << " boxes at " << screen.width << "x"
              << screen.height << ", " << faults.size() << " findings" << list.str() << "\n";
    EXPECT_EQ(unknown, 0) << unknown << " new findings at " << screen.width << "x" << screen.height
                          << ":" << list.str();
}

// Every language on both screens: the testers lay their frames and grids out by the screen's
// size, so a caption that fits on one may lose letters on the other.
std::vector<LayoutScreen> LayoutScreens() {
    std::vector<LayoutScreen> screens;
    for (int sprache = 0; sprache < shell::kSprachenAnzahl; ++sprache) {
        screens.push_back({1280, 1024, sprache});
        screens.push_back({1920, 1080, sprache});
    }
    return screens;
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowLayoutTest, ::testing::ValuesIn(LayoutScreens()),
                         [](const auto& info) {
                             const int sprache = info.param.language;
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height) +
                                    (sprache == 0 ? "" : "_language" + std::to_string(sprache));
                         });

}  // namespace
