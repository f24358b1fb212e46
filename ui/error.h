#pragma once
// Errors of the form model. A ui::Error carries the classic run-time error number, because the
// system's error paths test for numbers (the message box unloads every window on any error).
#include <stdexcept>
#include <string>
#include <string_view>

namespace ui {

namespace error_number {
inline constexpr int kInvalidCall = 5;  // "Invalid procedure call or argument"
inline constexpr int kSubscriptOutOfRange = 9;
inline constexpr int kFileNotFound = 53;
inline constexpr int kControlArrayElementMissing = 340;
inline constexpr int kObjectAlreadyLoaded = 360;
inline constexpr int kCannotUnloadDesignControl = 362;
inline constexpr int kInvalidPropertyValue = 380;
inline constexpr int kInvalidPropertyIndex = 381;
inline constexpr int kTextReadOnly = 383;
inline constexpr int kCannotSizeMinMaxForm = 384;
inline constexpr int kFormAlreadyShownModal = 400;  // "Form already displayed; can't show modally"
inline constexpr int kModelessWhileModal = 401;     // "Can't show non-modal form when modal form
                                                    //  is displayed"
inline constexpr int kElementNotFound = 35601;
inline constexpr int kKeyNotUnique = 35602;
inline constexpr int kCancelSelected = 32755;  // common dialog cancelled with CancelError
inline constexpr int kInvalidRowValue = 30009;
inline constexpr int kInvalidColumnValue = 30010;
}  // namespace error_number

class Error : public std::runtime_error {
public:
    Error(int number, const std::string& text) : std::runtime_error(text), number_(number) {}
    int Number() const { return number_; }

private:
    int number_;
};

// The errors a control raises for a rejected property value and for a key it does not know.
[[noreturn]] inline void InvalidValue(const std::string& name) {
    throw Error(error_number::kInvalidPropertyValue, name + ": Invalid property value");
}

[[noreturn]] inline void NotFound(std::string_view key) {
    throw Error(error_number::kElementNotFound, "Element not found (" + std::string(key) + ")");
}

// A scripted or view input that a person could not have given: the control is hidden or
// disabled, its window is not shown, or another window is shown modal. The view catches and
// drops it (the click raced with a change of the model); in tests it fails loudly.
class InputRefused : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace ui
