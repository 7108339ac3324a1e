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
