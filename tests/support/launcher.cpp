/*
 * Starts the built program as a child process and ends it within set times. runProgram() builds on
 * startProgram() and hands the process back for its output and exit code to be read, while
 * stopProgram() ends one that was left running. The caller owns the returned process.
 */
#include "launcher.h"

#include "core/maincode.h"
#include "platform/system/instancefolder.h"

namespace TestSupport {

QString programPath() { return QStringLiteral(TESVARAN_BINARY); }

QProcessEnvironment programEnvironment(const QProcessEnvironment& extra)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // The extra variables go in last, so they can override inherited ones and the offscreen
    // platform.
    for (const QString& key : extra.keys())
        env.insert(key, extra.value(key));
    return env;
}

std::unique_ptr<QProcess> startProgram(const QStringList& arguments, const QProcessEnvironment& extra,
                                       const QString& workingDir)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(programEnvironment(extra));
    if (!workingDir.isEmpty())
        p->setWorkingDirectory(workingDir);
    p->setProcessChannelMode(QProcess::SeparateChannels);
    p->start(programPath(), arguments);
    // The result is not passed on: a program that failed to start is returned too, and its state
    // tells.
    p->waitForStarted(30000);
    return p;
}

std::unique_ptr<QProcess> runProgram(const QStringList& arguments, int timeoutMs, const QProcessEnvironment& extra,
                                     const QString& workingDir)
{
    auto p = startProgram(arguments, extra, workingDir);
    if (!p->waitForFinished(timeoutMs)) {
        // A program that overruns its time is killed, so its exit status reads as a crash.
        p->kill();
        p->waitForFinished(5000);
    }
    return p;
}

void stopProgram(QProcess* process, int timeoutMs)
{
    if (!process || process->state() == QProcess::NotRunning)
        return;
    process->terminate();
    if (!process->waitForFinished(timeoutMs)) {
        process->kill();
        process->waitForFinished(5000);
    }
}

QString instanceSocket(qint64 pid)
{
    const auto folder = InstanceFolder::Path();
    return folder ? QString::fromStdString(*folder) + "/" + MainCode::kWindowProperty + "." + QString::number(pid) : QString();
}

} // namespace TestSupport
