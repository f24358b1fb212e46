#include "qtview/file_dialog_list.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

namespace qtview {

namespace {

// The columns of the file system model.
constexpr int kGroesseSpalte = 1;
constexpr int kTypSpalte = 2;
constexpr int kDatumSpalte = 3;

// Qt's word for a folder in the installed translation: the icon provider's, else the file
// dialog's own (some translations have only one of them); Qt's English without either.
QString FolderWord() {
    const QString english = QStringLiteral("Folder");
    const QString provider =
        QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms");
    if (provider != english) return provider;
    return QCoreApplication::translate("QFileDialog", "Folder");
}

}  // namespace

DialogListModel::DialogListModel(const QLocale& locale, QObject* parent)
    : QIdentityProxyModel(parent), locale_(locale), folder_(FolderWord()) {}

QVariant DialogListModel::data(const QModelIndex& index, int role) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (files == nullptr || role != Qt::DisplayRole || !index.isValid())
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    if (index.column() == kTypSpalte && files->isDir(source)) return folder_;
    if (index.column() == kDatumSpalte)
        return locale_.toString(files->lastModified(source), QLocale::ShortFormat);
    return QIdentityProxyModel::data(index, role);
}

void ListInProgramLanguage(QFileDialog& dialog, const std::string& locale) {
    const QLocale ort =
        locale.empty() ? QLocale::system() : QLocale(QString::fromStdString(locale));
    dialog.setLocale(ort);
    dialog.setProxyModel(new DialogListModel(ort, &dialog));
    auto* files = dialog.findChild<QFileSystemModel*>();
    auto* list = dialog.findChild<QTreeView*>("treeView");
    if (files == nullptr || list == nullptr) return;
    const auto widen = [list] {
        for (int column : {kGroesseSpalte, kTypSpalte, kDatumSpalte})
            list->resizeColumnToContents(column);
        // The dialog grows, on its screen, until the last column is in view.
        const int missing = list->header()->length() - list->viewport()->width();
        QWidget* window = list->window();
        if (missing <= 0 || window == nullptr) return;
        const QScreen* screen = window->screen();
        const int room = screen != nullptr ? screen->availableGeometry().width() : window->width();
        window->resize(std::min(window->width() + missing, room), window->height());
    };
    // The entries arrive from the model's own thread; the list has them a turn later.
    QObject::connect(files, &QFileSystemModel::directoryLoaded, list,
                     [list, widen] { QTimer::singleShot(0, list, widen); });
}

}  // namespace qtview
