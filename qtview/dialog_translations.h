#pragma once
// Qt's own texts (the file dialogs' "Look in:", "Cancel" …) in the program's language: the
// translation of Qt's base library for a locale name, swapped when the language changes. A
// language Qt has no translation for gets Qt's English.
#include <QTranslator>
#include <memory>
#include <string>

namespace qtview {

class DialogTranslations {
public:
    DialogTranslations() = default;
    ~DialogTranslations();
    DialogTranslations(const DialogTranslations&) = delete;
    DialogTranslations& operator=(const DialogTranslations&) = delete;

    // Installs the translation for `locale` ("de", "pt" …); "" or an unknown one removes it.
    void Apply(const std::string& locale);
    const std::string& Applied() const { return applied_; }
    // True while a translation is installed.
    bool Translating() const { return translator_ != nullptr; }

private:
    std::string applied_;
    std::unique_ptr<QTranslator> translator_;
};

}  // namespace qtview
