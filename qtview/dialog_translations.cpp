/*
 * Keeps at most one Qt translator installed, taking the old one out before loading the next.
 */
#include "qtview/dialog_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace qtview {

DialogTranslations::~DialogTranslations() {
    if (translator_) QCoreApplication::removeTranslator(translator_.get());
}

void DialogTranslations::Apply(const std::string& locale) {
    if (locale == applied_) return;
    // Noted before loading, so a locale without a translation is not searched for again on every
    // call.
    applied_ = locale;
    if (translator_) {
        QCoreApplication::removeTranslator(translator_.get());
        translator_.reset();
    }
    if (locale.empty()) return;
    auto translator = std::make_unique<QTranslator>();
    // By the locale, so that "pt" finds the one Portuguese file there is ("pt_BR").
    if (!translator->load(QLocale(QString::fromStdString(locale)), "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(translator.get());
    // Qt holds only a pointer, so the installed translator must stay owned here.
    translator_ = std::move(translator);
}

}  // namespace qtview
