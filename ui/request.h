#pragma once
// Requests the program puts to the person outside its own forms: the common open/save dialogs,
// the standard message box, help and printing. The App hands a request to the test answerer or
// the view and, for dialogs and message boxes, waits in a nested loop until it is answered
// (timers keep running, as under a real system dialog). Help and print requests do not wait:
// a print is a picture of a form as it stands when asked, taken before Print returns.
#include <string>
#include <vector>

namespace ui {

enum class RequestKind { OpenFile, SaveFile, MessageBox, Help, Print };

// What of a form a print shows: its client area, or the whole window with its caption on top.
enum class PrintArea { ClientArea, WholeWindow };

// Where a printed page went: to the printer, into a file (no printer), or nowhere.
enum class PrintTarget { Printer, File, Failed };
struct PrintResult {
    PrintTarget target = PrintTarget::Printer;
    std::string file;  // for File: the file as the program names it ("C:\...")
};

class Form;

// Classic common-dialog flags that the view honours.
namespace dialog_flag {
inline constexpr long kReadOnly = 0x1;
inline constexpr long kOverwritePrompt = 0x2;
inline constexpr long kHideReadOnly = 0x4;
inline constexpr long kNoChangeDir = 0x8;
inline constexpr long kPathMustExist = 0x800;
inline constexpr long kFileMustExist = 0x1000;
inline constexpr long kCreatePrompt = 0x2000;
inline constexpr long kAllowMultiSelect = 0x200;
inline constexpr long kExplorer = 0x80000;
}  // namespace dialog_flag

// Message box buttons and results (classic values).
namespace msgbox {
inline constexpr int kOkOnly = 0;
inline constexpr int kOkCancel = 1;
inline constexpr int kAbortRetryIgnore = 2;
inline constexpr int kYesNoCancel = 3;
inline constexpr int kYesNo = 4;
inline constexpr int kRetryCancel = 5;
inline constexpr int kInformation = 64;  // icon bit
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kAbort = 3;
inline constexpr int kRetry = 4;
inline constexpr int kIgnore = 5;
inline constexpr int kYes = 6;
inline constexpr int kNo = 7;
}  // namespace msgbox

// A folder as a dialog returns it joined with a name from it, by the folder's own separator.
std::string JoinedPath(const std::string& folder, const std::string& name);

class Request {
public:
    explicit Request(RequestKind kind) : kind_(kind) {}

    RequestKind Kind() const { return kind_; }

    // File dialogs. Filter is "Description|*.ext|Description|*.a;*.b"; FilterIndex counts
    // from 1.
    std::string title;
    std::string fileName;
    std::string filter;
    int filterIndex = 1;
    std::string initDir;
    std::string defaultExt;
    long flags = 0;
    // Message box: text, button set (msgbox::k…, plus icon bits the view may show).
    std::string text;
    int buttons = 0;
    // Help: file, classic help command (3 = contents, 1 = context) and context id.
    std::string helpFile;
    int helpCommand = 0;
    int helpContext = 0;
    // Print: the form and what of it, on the default printer without a dialog.
    const Form* printForm = nullptr;
    PrintArea printArea = PrintArea::ClientArea;
    // Print answer (the view, or a test): where the page went.
    PrintResult printed;

    // Answers (the view or a test). The first answer counts.
    void AcceptFile(std::string file, int chosenFilterIndex = 0);
    // A multiple selection (kAllowMultiSelect): the folder and the names chosen in it, each
    // name as it stands (blanks and all).
    void AcceptFiles(std::string folder, std::vector<std::string> names, int chosenFilterIndex = 0);
    void Cancel();
    void Answer(int result);  // message box result (msgbox::kOk …)

    bool Answered() const { return answered_; }
    bool Cancelled() const { return cancelled_; }
    const std::string& ResultFile() const { return resultFile_; }
    // After AcceptFiles: the folder and the names; after AcceptFile: its folder and its name.
    const std::string& ResultFolder() const { return resultFolder_; }
    const std::vector<std::string>& ResultNames() const { return resultNames_; }
    int ResultFilterIndex() const { return resultFilterIndex_; }
    int Result() const { return result_; }

private:
    RequestKind kind_;
    bool answered_ = false;
    bool cancelled_ = false;
    std::string resultFile_;
    std::string resultFolder_;
    std::vector<std::string> resultNames_;
    int resultFilterIndex_ = 0;
    int result_ = 0;
};

}  // namespace ui
