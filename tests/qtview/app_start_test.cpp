// The program itself starts on the offscreen platform, shows its main window and ends cleanly.
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "qt_fixture.h"

namespace {

QString ServiceProgram() {
    // Built beside the tests.
    return QCoreApplication::applicationDirPath() + "/zorvik-service";
}

// Lays the repository's install tree into home, as the set-up does.
void InstallTree(const QString& home) {
    QProcess install;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZORVIK_HOME", home);
    install.setProcessEnvironment(env);
    install.start(QStringLiteral(ZORVIK_SOURCE_DIR "/scripts/install-tree"), {});
    // The script starts a few processes per file; on a busy machine that takes a while. The
    // bound only keeps a hung script from hanging the test (the program gets 30 s after it,
    // within the test's own limit of 120 s).
    ASSERT_TRUE(install.waitForFinished(80000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
}

TEST(ServiceProgramTest, StartsShowsTheMainWindowAndQuitsCleanly) {
    TestApplication();
    ASSERT_TRUE(QFileInfo(ServiceProgram()).isExecutable()) << ServiceProgram().toStdString();
    QTemporaryDir home;
    InstallTree(home.path());
    const QString shot = home.filePath("main.png");
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ZORVIK_HOME", home.path());
    env.insert("ZORVIK_SCREENSHOT", shot);
    program.setProcessEnvironment(env);
    program.start(ServiceProgram(), {"--quit-after", "300"});
    ASSERT_TRUE(program.waitForFinished(30000)) << "the program did not end";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

    const QImage window(shot);
    ASSERT_FALSE(window.isNull());
    // The main window's client area: 0.95 of the design width (14592 twips) less two sizable
    // borders of 60 twips, at 15 twips per pixel.
    EXPECT_NEAR(window.width(), (14592 - 120) / 15.0, 1.0);
}

TEST(ServiceProgramTest, RefusesUnknownArguments) {
    TestApplication();
    const QStringList refused[] = {
        {"--quit-after", "soon"}, {"--connect", "left"}, {"--poll-tester", "-1"}, {"--fast"}};
    for (const QStringList& arguments : refused) {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.start(ServiceProgram(), arguments);
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitCode(), 2) << arguments.join(' ').toStdString();
    }
}

}  // namespace
