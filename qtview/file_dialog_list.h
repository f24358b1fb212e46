#pragma once
// The list of the file dialog in the program's language. Qt's file system model writes the
// dates in the host's locale and a folder's type with Qt's word for the host; the list shows
// them in the program's language instead, and its size, type and date columns as wide as what
// they show.
#include <QIdentityProxyModel>
#include <QLocale>
#include <QString>

class QFileDialog;

namespace qtview {

class DialogListModel final : public QIdentityProxyModel {
public:
    DialogListModel(const QLocale& locale, QObject* parent);
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QLocale locale_;
    QString folder_;
};

// Puts the model between the dialog and its file system model (`locale`: "de", "fr" …; "" the
// host's) and widens the columns whenever a folder's entries are in.
void ListInProgramLanguage(QFileDialog& dialog, const std::string& locale);

}  // namespace qtview
