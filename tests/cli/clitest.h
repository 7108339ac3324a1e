#pragma once

// Runs the command-line tool in a child process with its own settings folder,
// so the user's settings never change what a test sees.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

namespace zs::test {

struct CliResult
{
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// A run that must fail: its arguments, the exit code and a text the error
// message contains. Paths in the arguments may start with {dir}, the folder
// of the test.
struct BadInputCase
{
    const char* name;
    QStringList args;
    int exitCode;
    const char* expected;
    bool withData = true; // the command gets the test's --data folder
};

inline CliResult RunCli(const QStringList& args)
{
    static QTemporaryDir config;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), config.path());
    env.insert(QStringLiteral("HOME"), config.path());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ZS_CLI_PATH), args);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), QString::fromLocal8Bit(process.readAllStandardError())};
}

} // namespace zs::test
