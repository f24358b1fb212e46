#pragma once
// The application context of the form model: the loop, the forms, the screen, the text
// metrics, the view and the requests to the person. One App per program (and per test); no
// globals. The App must outlive its forms.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/text_metrics.h"
#include "ui/loop.h"
#include "ui/request.h"
#include "ui/types.h"
#include "ui/window_code.h"

namespace ui {

class Form;

// What the view hears from the model beyond the change stamps (see README-view.md).
class ViewObserver {
public:
    virtual ~ViewObserver() = default;
    virtual void FormLoaded(Form&) {}
    virtual void FormUnloaded(Form&) {}
    // The form object goes away (end of the program).
    virtual void FormDestroyed(Form&) {}
    // A request waits for an answer (Request::AcceptFile/Cancel/Answer), or was handed over
    // for information (help).
    virtual void RequestPosted(Request&) {}
    // The waiting code went away without an answer (program exit): close the dialog.
    virtual void RequestWithdrawn(Request&) {}
};

class App {
public:
    explicit App(Loop& loop);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    Loop& MessageLoop() const { return loop_; }

    // --- screen (default 1024 × 768 pixels = 15360 × 11520 twips) ---
    Twips ScreenWidth() const { return screenWidth_; }
    Twips ScreenHeight() const { return screenHeight_; }
    void SetScreenSize(Twips width, Twips height);
    static constexpr int TwipsPerPixelX() { return kTwipsPerPixel; }
    static constexpr int TwipsPerPixelY() { return kTwipsPerPixel; }
    // The pointer over every window of the program (the classic Screen.MousePointer).
    MousePointer ScreenPointer() const { return screenPointer_; }
    void SetScreenPointer(MousePointer p);

    const platform::TextMetrics& Metrics() const { return metrics_; }

    // --- program-wide settings of the classic App object ---
    const std::string& Title() const { return title_; }
    void SetTitle(std::string t);
    const std::string& HelpFile() const { return helpFile_; }
    void SetHelpFile(std::string f) { helpFile_ = std::move(f); }
    // The decimal separator of the user's regional settings; the front end sets it from the
    // system locale, tests set their own. "." until then.
    const std::string& DecimalSeparator() const { return decimalSeparator_; }
    void SetDecimalSeparator(std::string s) { decimalSeparator_ = std::move(s); }
    // The language the system's own dialogs speak, as a locale name ("de", "fr" …); empty for
    // the system's default. The program sets it with its own language.
    const std::string& DialogLanguage() const { return dialogLanguage_; }
    void SetDialogLanguage(std::string code);
    // The classic Rnd: a number in [0, 1). The program's generator is never seeded, so its
    // sequence repeats from one start to the next; a test may put its own source in.
    double Rnd();
    void SetRandomSource(std::function<double()> source) { random_ = std::move(source); }

    // Maps the program's file names (pictures, icons) to host paths. Default: unchanged.
    void SetPathResolver(std::function<std::string(const std::string&)> fn);
    std::string ResolvePath(const std::string& file) const;
    // Resolves a picture file and raises 53 when it does not exist; "" stays "". A picture found
    // before is looked for where it was found first (the machine picture's cycle shows the same
    // few every few seconds), and resolved anew when it is no longer there.
    std::string LoadPicture(const std::string& file) const;

    // --- forms ---
    // Every form created so far, in creation order.
    const std::vector<Form*>& Forms() const { return forms_; }
    // Loaded forms in load order (the classic Forms collection).
    const std::vector<Form*>& LoadedForms() const { return loaded_; }
    Form* ActiveForm() const { return active_; }
    // The topmost form shown modal that is still visible, or nullptr.
    Form* ModalForm() const;
    // Shown forms from front to back.
    std::vector<Form*> FormsInZOrder() const;
    // Unloads every loaded form, last loaded first, as the program does at exit; forms that
    // refuse are left loaded. True when all are unloaded.
    bool UnloadAll(UnloadMode mode = UnloadMode::FormCode);

    // --- errors of handlers ---
    // An error that escapes a handler run on outside input (the view) or by a timer goes to the
    // guard with the handler's window, and the loop goes on; without a guard it propagates.
    // Program exit and the loop's own test errors always propagate, and so does a refused input.
    using HandlerErrorGuard = std::function<void(Form&, const std::exception&)>;
    void SetHandlerErrorGuard(HandlerErrorGuard guard) { errorGuard_ = std::move(guard); }
    bool HasHandlerErrorGuard() const { return static_cast<bool>(errorGuard_); }
    void RunHandler(Form& form, const std::function<void()>& handler);

    // --- whose code runs (window_code.h) ---
    // The window whose event or handler runs now (the newest mark), or nullptr outside any.
    const Form* RunningForm() const { return running_.empty() ? nullptr : running_.back(); }
    // How many marks are open: an event that runs inside another handler's wait runs deeper.
    std::size_t RunningDepth() const { return running_.size(); }
    // Marks `form`'s code as running while the mark lives; every event of a form and control
    // takes one, and so does RunHandler.
    [[nodiscard]] WindowCodeMark MarkRunning(const Form& form) { return {running_, form}; }

    // --- requests ---
    // A test answers requests here; it is asked before the view. It may answer at once or
    // later (e.g. from Loop::When), the waiting code keeps the loop running meanwhile.
    void SetRequestAnswerer(std::function<void(Request&)> fn);
    // Posts a request and, for dialogs and message boxes, waits until it is answered.
    void Ask(Request& request);
    // The classic MsgBox: waits and returns msgbox::kOk … .
    int MsgBox(const std::string& text, int buttons = msgbox::kOkOnly,
               const std::string& title = "");
    // Requests waiting for an answer, oldest first.
    const std::vector<Request*>& PendingRequests() const { return pending_; }
    // The last help request (for tests; the view gets each one).
    const Request* LastHelpRequest() const { return lastHelp_.get(); }
    void ShowHelp(const std::string& file, int command, int context);
    // Prints a form as it is shown now (see PrintArea); returns when the picture is taken, with
    // where the page went as the view (or a test) reported it.
    PrintResult Print(const Form& form, PrintArea area);

    // --- view ---
    void SetView(ViewObserver* view) { view_ = view; }
    ViewObserver* View() const { return view_; }
    // The last change stamp handed out; a view that saw this stamp is in sync.
    std::uint64_t ChangeStamp() const { return stamp_; }

private:
    friend class Form;
    friend class Control;
    std::uint64_t NextStamp() { return ++stamp_; }
    void Register(Form& f);
    void Unregister(Form& f);
    void FormLoaded(Form& f);
    void FormUnloaded(Form& f, bool wasActive);
    void FormShown(Form& f, bool modal);
    void FormHidden(Form& f, bool wasActive);
    void ModalEnded(Form& f);
    void Activate(Form& f);
    void ActivatePrevious(Form* leaving);
    void BringToFront(Form& f);
    std::int64_t NextFormZ(bool front);

    Loop& loop_;
    platform::TextMetrics metrics_;
    Twips screenWidth_ = 15360;
    Twips screenHeight_ = 11520;
    MousePointer screenPointer_ = MousePointer::Default;
    std::string title_;
    std::string helpFile_;
    std::string decimalSeparator_ = ".";
    std::string dialogLanguage_;
    std::function<double()> random_;
    std::uint32_t randomState_ = 0x50000;  // the classic generator's fixed start
    std::function<std::string(const std::string&)> resolver_;
    mutable std::unordered_map<std::string, std::string> picturesFound_;  // file -> host path
    std::vector<Form*> forms_;
    std::vector<Form*> loaded_;
    std::vector<Form*> history_;  // activation order, most recent last
    std::vector<Form*> modalStack_;
    Form* active_ = nullptr;
    std::function<void(Request&)> answerer_;
    HandlerErrorGuard errorGuard_;
    std::vector<Request*> pending_;
    std::unique_ptr<Request> lastHelp_;
    ViewObserver* view_ = nullptr;
    std::uint64_t stamp_ = 0;
    std::vector<const Form*> running_;  // windows whose code runs, the newest last
    std::int64_t formZFront_ = 0;
    std::int64_t formZBack_ = 0;
};

}  // namespace ui
