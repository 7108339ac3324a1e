#pragma once

// Runs the command-line tool in a child process with its own settings folder,
// so the user's settings never change what a test sees.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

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

// The rows of a CSV text as RFC 4180 writes them: quoted cells may hold
// commas, line breaks and doubled quotes.
inline std::vector<QStringList> ParseCsv(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes);
    std::vector<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"')
                cell += text[++i];
            else if (c == u'"')
                quoted = false;
            else
                cell += c;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row << cell;
            cell.clear();
        } else if (c == u'\n') {
            row << cell;
            cell.clear();
            rows.push_back(row);
            row.clear();
        } else {
            cell += c;
        }
    }
    return rows;
}

} // namespace zs::test
