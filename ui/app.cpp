/*
 * Keeps the record of the application's forms and carries questions out and answers back. Forms
 * report being loaded, shown, hidden and unloaded; the lists of loaded, once active and modal
 * forms follow, and a change of the active form runs the handlers of both. The lists hold plain
 * pointers, so a form must be unregistered before it goes. A question passes through Ask() to the
 * answerer, then to the view, and holds the caller in the loop until a Request method has answered
 * it. Handlers may call back in here, hence the checks after them.
 */
#include "ui/app.h"

#include <algorithm>
#include <filesystem>

#include "ui/error.h"
#include "ui/form.h"

namespace ui {

namespace {

// Compares addresses only and does nothing when the item is absent, so callers need not check
// first.
template <class T>
void Erase(std::vector<T*>& list, const T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

App::App(Loop& loop) : loop_(loop) {}

// The four named exceptions pass through even with a guard set. They have to be caught ahead of
// std::exception, or those derived from it would be reported as handler errors.
void App::RunHandler(Form& form, const std::function<void()>& handler) {
    try {
        // Lives inside the try block, so it is gone before the guard runs.
        const WindowCodeMark mark = MarkRunning(form);
        handler();
    } catch (const ExitRequested&) {
        throw;
    } catch (const InputRefused&) {
        throw;
    } catch (const WaitNeverEnds&) {
        throw;
    } catch (const BudgetExceeded&) {
        throw;
    } catch (const std::exception& e) {
        if (!errorGuard_) throw;
        // A copy: the guard may be replaced while it reports.
        const HandlerErrorGuard guard = errorGuard_;
        guard(form, e);
    }
}

App::~App() = default;

double App::Rnd() {
    if (random_) return random_();
    // A 24-bit linear congruential generator, as the classic Rnd uses.
    randomState_ = (randomState_ * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
    // Dividing by 2^24 keeps the result from 0 to just below 1. From state 0 the next state is
    // 0xC39EC3, or 12820163, which gives about 0.764.
    return static_cast<double>(randomState_) / 16777216.0;
}

void App::SetScreenSize(Twips width, Twips height) {
    screenWidth_ = width;
    screenHeight_ = height;
    for (Form* f : forms_) f->Touch();
}

void App::SetScreenPointer(MousePointer p) {
    screenPointer_ = p;
    ++stamp_;
}

void App::SetTitle(std::string t) { title_ = std::move(t); }

void App::SetDialogLanguage(std::string code) {
    if (code == dialogLanguage_) return;
    dialogLanguage_ = std::move(code);
    NextStamp();
}

void App::SetPathResolver(std::function<std::string(const std::string&)> fn) {
    resolver_ = std::move(fn);
    // These paths came from the previous resolver.
    picturesFound_.clear();
}

std::string App::ResolvePath(const std::string& file) const {
    return resolver_ ? resolver_(file) : file;
}

// Returns the path, not the image. A remembered path is checked again and dropped if the file has
// gone; failures are not remembered, so a file that turns up later is found.
std::string App::LoadPicture(const std::string& file) const {
    if (file.empty()) return {};
    std::error_code ec;
    // One look at the disk instead of one per folder of the path (and a folder's listing where
    // the name's case differs).
    if (const auto found = picturesFound_.find(file); found != picturesFound_.end()) {
        if (std::filesystem::is_regular_file(found->second, ec)) return found->second;
        picturesFound_.erase(found);
    }
    std::string path = ResolvePath(file);
    if (!std::filesystem::is_regular_file(path, ec)) {
        throw Error(error_number::kFileNotFound, "File not found: " + file);
    }
    picturesFound_.emplace(file, path);
    return path;
}

// --- forms ----------------------------------------------------------------------------------

void App::Register(Form& f) { forms_.push_back(&f); }

void App::Unregister(Form& f) {
    Erase(forms_, &f);
    for (Form* other : forms_)
        if (other->owner_ == &f) other->owner_ = nullptr;
    Erase(loaded_, &f);
    Erase(history_, &f);
    Erase(modalStack_, &f);
    if (active_ == &f) active_ = nullptr;
    if (view_ != nullptr) view_->FormDestroyed(f);
}

void App::FormLoaded(Form& f) {
    loaded_.push_back(&f);
    if (view_ != nullptr) view_->FormLoaded(f);
}

void App::FormUnloaded(Form& f, bool wasActive) {
    Erase(loaded_, &f);
    Erase(history_, &f);
    Erase(modalStack_, &f);
    if (view_ != nullptr) view_->FormUnloaded(f);
    if (wasActive) {
        // Cleared first, so that Activate() does not run OnDeactivate on the form just unloaded.
        active_ = nullptr;
        ActivatePrevious(&f);
    }
}

void App::FormShown(Form& f, bool modal) {
    BringToFront(f);
    if (modal) {
        // Moves a form already listed to the top instead of entering it twice.
        Erase(modalStack_, &f);
        modalStack_.push_back(&f);
    }
}

void App::FormHidden(Form& f, bool wasActive) {
    Erase(modalStack_, &f);
    if (!wasActive) return;
    // Cleared before the handler, which may activate a form itself; that choice then stands, and
    // no previous form is looked for.
    active_ = nullptr;
    {
        const WindowCodeMark mark = MarkRunning(f);
        f.OnDeactivate();
    }
    if (active_ == nullptr) ActivatePrevious(&f);
}

void App::ModalEnded(Form& f) { Erase(modalStack_, &f); }

void App::Activate(Form& f) {
    if (active_ == &f) return;
    Form* old = active_;
    active_ = &f;
    Erase(history_, &f);
    history_.push_back(&f);
    f.Touch();
    if (old != nullptr) {
        old->Touch();
        if (old->Loaded()) {
            const WindowCodeMark mark = MarkRunning(*old);
            old->OnDeactivate();
        }
        // Say A is active and B is being activated: if A's handler activates C, that inner call
        // has finished with C, and B's OnActivate must not follow.
        if (active_ != &f) return;  // the old form's handler activated another one
    }
    {
        const WindowCodeMark mark = MarkRunning(f);
        f.OnActivate();
    }
    // The handler may have hidden, unloaded or even destroyed the form. Unregister() clears
    // active_, so this first test keeps a destroyed form from being touched.
    if (active_ == &f && f.Loaded() && f.Visible()) f.FocusFirst();
}

void App::ActivatePrevious(Form* leaving) {
    for (auto it = history_.rbegin(); it != history_.rend(); ++it) {
        Form* f = *it;
        if (f != leaving && f->Loaded() && f->Visible()) {
            Activate(*f);
            // Activate() has changed history_, so the iterator must not be used again.
            return;
        }
    }
}

Form* App::ModalForm() const {
    for (auto it = modalStack_.rbegin(); it != modalStack_.rend(); ++it) {
        if ((*it)->ShownModal()) return *it;
    }
    return nullptr;
}

std::vector<Form*> App::FormsInZOrder() const {
    std::vector<Form*> out;
    for (Form* f : forms_) {
        if (f->Loaded() && f->Visible()) out.push_back(f);
    }
    // Highest key first, so the front form leads; equal keys keep their order of registration.
    std::stable_sort(out.begin(), out.end(),
                     [](const Form* a, const Form* b) { return a->ZOrderKey() > b->ZOrderKey(); });
    return out;
}

// With the last front key at 10, a form gets 11 and its two owned forms 12 and 13, the rearmost
// first. The calls nest, so owners must not form a ring.
void App::BringToFront(Form& f) {
    f.zkey_ = NextFormZ(true);
    f.Touch();
    // The shown forms it owns stay in front of it, in their order.
    std::vector<Form*> owned;
    for (Form* other : forms_)
        if (other->owner_ == &f && other->Loaded() && other->Visible()) owned.push_back(other);
    std::sort(owned.begin(), owned.end(),
              [](const Form* a, const Form* b) { return a->zkey_ < b->zkey_; });
    for (Form* other : owned) BringToFront(*other);
}

std::int64_t App::NextFormZ(bool front) { return front ? ++formZFront_ : --formZBack_; }

bool App::UnloadAll(UnloadMode mode) {
    // A copy, newest first, because unloading changes loaded_. One form may take others with it,
    // hence the test before each; the result is false if any stays loaded.
    std::vector<Form*> order(loaded_.rbegin(), loaded_.rend());
    for (Form* f : order) {
        if (f->Loaded()) f->Unload(mode);
    }
    return loaded_.empty();
}

// --- requests -------------------------------------------------------------------------------

void App::SetRequestAnswerer(std::function<void(Request&)> fn) { answerer_ = std::move(fn); }

void App::Ask(Request& request) {
    if (request.Kind() == RequestKind::Help) {
        ShowHelp(request.helpFile, request.helpCommand, request.helpContext);
        return;
    }
    if (request.Kind() == RequestKind::Print) {
        if (request.printForm != nullptr) request.printed = Print(*request.printForm, request.printArea);
        return;
    }
    // The list holds the caller's own object, so it must be off the list before this call returns.
    pending_.push_back(&request);
    ++stamp_;
    // However the wait ends (answer, exit request), the request is no longer pending.
    struct Withdraw {
        App& app;
        Request& request;
        ~Withdraw() {
            Erase(app.pending_, &request);
            ++app.stamp_;
            if (!request.Answered() && app.view_ != nullptr) app.view_->RequestWithdrawn(request);
        }
    } withdraw{*this, request};
    if (answerer_) {
        // A copy, since the answerer may be replaced while it runs.
        auto answer = answerer_;
        answer(request);
    }
    if (!request.Answered() && view_ != nullptr) view_->RequestPosted(request);
    if (!request.Answered()) loop_.WaitUntil([&request] { return request.Answered(); });
}

int App::MsgBox(const std::string& text, int buttons, const std::string& title) {
    Request r(RequestKind::MessageBox);
    r.text = text;
    r.buttons = buttons;
    r.title = title.empty() ? title_ : title;
    Ask(r);
    // A cancelled request has no result to return. The low three bits alone pick the substitute,
    // so other bits in buttons don't matter.
    if (!r.Cancelled()) return r.Result();
    // Closing the box counts as its cancel button, or as the one answer it has.
    switch (buttons & 0x7) {
        case msgbox::kOkOnly: return msgbox::kOk;
        case msgbox::kYesNo: return msgbox::kNo;
        case msgbox::kAbortRetryIgnore: return msgbox::kAbort;
        default: return msgbox::kCancel;
    }
}

// Does not wait: the view is told even after the answerer has run, and whatever printed holds by
// then is returned.
PrintResult App::Print(const Form& form, PrintArea area) {
    Request r(RequestKind::Print);
    r.printForm = &form;
    r.printArea = area;
    if (answerer_) {
        auto answer = answerer_;
        answer(r);
    }
    if (view_ != nullptr) view_->RequestPosted(r);
    return r.printed;
}

void App::ShowHelp(const std::string& file, int command, int context) {
    // Kept as a member so that the request outlives this call; the next help call replaces it.
    lastHelp_ = std::make_unique<Request>(RequestKind::Help);
    lastHelp_->helpFile = file;
    lastHelp_->helpCommand = command;
    lastHelp_->helpContext = context;
    if (answerer_) {
        auto answer = answerer_;
        answer(*lastHelp_);
    }
    if (view_ != nullptr) view_->RequestPosted(*lastHelp_);
}

// --- request answers ------------------------------------------------------------------------

void Request::AcceptFile(std::string file, int chosenFilterIndex) {
    if (answered_) return;
    answered_ = true;
    cancelled_ = false;
    resultFile_ = std::move(file);
    const auto cut = resultFile_.find_last_of("\\/");
    resultFolder_ = cut == std::string::npos ? std::string() : resultFile_.substr(0, cut);
    resultNames_ = {cut == std::string::npos ? resultFile_ : resultFile_.substr(cut + 1)};
    resultFilterIndex_ = chosenFilterIndex > 0 ? chosenFilterIndex : filterIndex;
}

std::string JoinedPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    // A host folder ("/home/…") takes "/", the program's own paths ("C:\\…") take "\\".
    const char separator = folder.front() == '/' ? '/' : '\\';
    if (folder.back() == separator) return folder + name;
    return folder + separator + name;
}

// No names counts as cancelling. Trailing separators are cut off, but not below three characters,
// so "C:\" keeps its own.
void Request::AcceptFiles(std::string folder, std::vector<std::string> names,
                          int chosenFilterIndex) {
    if (answered_) return;
    if (names.empty()) {
        Cancel();
        return;
    }
    answered_ = true;
    cancelled_ = false;
    while (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    // Built before folder and names are moved away.
    resultFile_ = JoinedPath(folder, names.front());
    resultFolder_ = std::move(folder);
    resultNames_ = std::move(names);
    resultFilterIndex_ = chosenFilterIndex > 0 ? chosenFilterIndex : filterIndex;
}

// Counts as answered too, which ends the wait in Ask().
void Request::Cancel() {
    if (answered_) return;
    answered_ = true;
    cancelled_ = true;
}

void Request::Answer(int result) {
    if (answered_) return;
    answered_ = true;
    cancelled_ = false;
    result_ = result;
}

}  // namespace ui
