#pragma once
// The real program's processes in a throw-away home: the environment they run in (Qt's
// offscreen platform) and the install tree laid into it by scripts/install-tree.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QThread>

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

// The path of COM `com` in `home` once machine-sim has linked its pseudo-terminal there; empty
// when it has not within `grenzeMs`.
inline QString SimulatorportAbwarten(const QString& home, int com = 1, int grenzeMs = 5000) {
    const QString port = QDir(home).filePath(QStringLiteral("dosdevices/com%1").arg(com));
    for (int i = 0; i * 50 < grenzeMs && !QFileInfo::exists(port); ++i) QThread::msleep(50);
    return QFileInfo::exists(port) ? port : QString();
}

}  // namespace testsupport
