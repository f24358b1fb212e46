#pragma once
// The real program's processes in a throw-away home: the environment they run in (Qt's
// offscreen platform) and the install tree laid into it by scripts/install-tree.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace testsupport {

inline QProcessEnvironment OffscreenUmgebung(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZORVIK_HOME", home);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

// Lays the install tree into the environment's home; false when the script failed or did not
// end within `grenzeMs`.
inline bool InstallationsbaumLegen(const QProcessEnvironment& env, int grenzeMs = 120000) {
    QProcess install;
    install.setProcessEnvironment(env);
    install.start(QStringLiteral(ZORVIK_SOURCE_DIR "/scripts/install-tree"), {});
    return install.waitForFinished(grenzeMs) && install.exitStatus() == QProcess::NormalExit &&
           install.exitCode() == 0;
}

}  // namespace testsupport
