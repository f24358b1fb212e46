#pragma once
// Qt's file dialog as the program's own: it stays on one of the program's drives, shows its
// folder as the program names it ("C:\Quorvell") instead of the host path, and offers no side
// bar of host places ("Computer", "/").
#include <QString>
#include <string>

#include "platform/host_env.h"

class QFileDialog;
class QLabel;

namespace qtview {

// Binds `dialog` to the drive `letter`: a folder outside it is left at once for the drive's
// root, and `pathLabel` (made and placed by this call where the "look in" list stood) shows
// the folder's Windows path.
void KeepToDrive(QFileDialog& dialog, const platform::HostEnv& env, char letter);

// The label that shows the dialog's folder (tests), or nullptr.
QLabel* DrivePathLabel(const QFileDialog& dialog);

// The drive letter of a Windows path ("c:\x" gives 'c'), else 'c'.
char DriveLetterOf(const std::string& windowsPath);

}  // namespace qtview
