#pragma once
// Starts the real built program in this test's temporary home.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <memory>

namespace TestSupport {

// The built program.
QString programPath();

// The environment a started program gets: this process's (the temporary home),
// plus the extra variables.
QProcessEnvironment programEnvironment(const QProcessEnvironment& extra = {});

// Starts the program with the arguments; waits until it has started.
std::unique_ptr<QProcess> startProgram(const QStringList& arguments, const QProcessEnvironment& extra = {},
                                       const QString& workingDir = QString());

// Runs the program to its end (bounded); returns it finished.
std::unique_ptr<QProcess> runProgram(const QStringList& arguments, int timeoutMs = 60000,
                                     const QProcessEnvironment& extra = {}, const QString& workingDir = QString());

// Ends a started program: SIGTERM, then SIGKILL if it does not end in time.
void stopProgram(QProcess* process, int timeoutMs = 20000);

// Where the program's instance of process pid listens for later starts; "" when
// there is no instance folder.
QString instanceSocket(qint64 pid);

} // namespace TestSupport
