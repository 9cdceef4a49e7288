#pragma once
// A program a benchmark starts: when it was started and when it ended, on the
// benchmark's clock; the lines it prints; and an end that leaves none of the
// processes it brought up behind.
#include <QObject>
#include <QProcess>
#include <QStringList>

#include <optional>

class StartedProgram : public QObject
{
    Q_OBJECT
public:
    StartedProgram();
    ~StartedProgram() override;
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    // Starts it; the start time is taken just before the fork. The program gets
    // SIGTERM should this process die first, so an interrupted benchmark leaves
    // no browser behind. quitsOnEndOfInput: the program ends by itself when its
    // standard input closes (the baseline does; the browser does not read it).
    bool start(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
               bool quitsOnEndOfInput = false);

    qint64 pid() const;
    bool isRunning() const;
    qint64 startedNs() const { return m_startedNs; }
    // Set when the end was seen by the event loop.
    std::optional<qint64> finishedNs() const { return m_finishedNs; }
    bool waitFinished(int timeoutMs);

    // Lines printed on standard output so far that begin with prefix, and when
    // the n-th of them (from 1) arrived.
    int linesStartingWith(const QString& prefix) const;
    std::optional<qint64> lineArrivedNs(const QString& prefix, int n) const;
    void writeLine(const QString& line);

    // Ends the program: end of input first when that ends it, then SIGTERM, then
    // SIGKILL; then every process it had started.
    void stop(int graceMs = 15000);

private:
    void readOutput();

    QProcess m_process;
    bool m_quitsOnEndOfInput = false;
    qint64 m_startedNs = 0;
    std::optional<qint64> m_finishedNs;
    struct Line {
        QString text;
        qint64 arrivedNs = 0;
    };
    QByteArray m_partial;
    QList<Line> m_lines;
};
