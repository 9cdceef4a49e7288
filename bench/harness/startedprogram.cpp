/*
 * Runs one child process and stamps its start, its complete output lines and its end on one clock,
 * so that a benchmark can subtract them. QProcess signals bring the output and the end, which fill
 * m_lines and m_finishedNs between calls. stop() works in steps, each one tried when the gentler
 * one before it has failed, and the destructor calls it too.
 */
#include "startedprogram.h"

#include "benchutil.h"
#include "processtree.h"

#include <csignal>
#include <sys/prctl.h>

StartedProgram::StartedProgram()
{
    m_process.setStandardErrorFile(QProcess::nullDevice());
    // Runs in the child between fork and exec, so only async-signal-safe calls belong here. Linux
    // ties the setting to the thread that forked, not to the whole process.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    connect(&m_process, &QProcess::finished, this, [this] { m_finishedNs = Bench::nowNs(); });
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &StartedProgram::readOutput);
}

StartedProgram::~StartedProgram() { stop(); }

bool StartedProgram::start(const QString& program, const QStringList& arguments,
                           const QProcessEnvironment& environment, bool quitsOnEndOfInput)
{
    m_quitsOnEndOfInput = quitsOnEndOfInput;
    m_process.setProcessEnvironment(environment);
    m_finishedNs.reset();
    m_startedNs = Bench::nowNs();
    m_process.start(program, arguments);
    return m_process.waitForStarted(30000);
}

qint64 StartedProgram::pid() const { return m_process.processId(); }

bool StartedProgram::isRunning() const { return m_process.state() != QProcess::NotRunning; }

bool StartedProgram::waitFinished(int timeoutMs)
{
    // QProcess emits no finished signal for a program that failed to start, so the state is tested
    // as well.
    return Bench::waitUntil([this] { return m_finishedNs.has_value() || !isRunning(); }, timeoutMs);
}

void StartedProgram::readOutput()
{
    const qint64 now = Bench::nowNs();
    // A read can end inside a line or a UTF-8 character, so bytes wait in m_partial until their
    // newline comes: "ab\ncd" gives the line "ab" and keeps "cd". Lines completed by one read
    // share its time.
    m_partial += m_process.readAllStandardOutput();
    qsizetype nl;
    while ((nl = m_partial.indexOf('\n')) >= 0) {
        m_lines.append({QString::fromUtf8(m_partial.left(nl)), now});
        m_partial.remove(0, nl + 1);
    }
}

int StartedProgram::linesStartingWith(const QString& prefix) const
{
    return int(std::count_if(m_lines.begin(), m_lines.end(), [&](const Line& l) { return l.text.startsWith(prefix); }));
}

std::optional<qint64> StartedProgram::lineArrivedNs(const QString& prefix, int n) const
{
    for (const Line& l : m_lines)
        if (l.text.startsWith(prefix) && --n == 0)
            return l.arrivedNs;
    return std::nullopt;
}

void StartedProgram::writeLine(const QString& line)
{
    m_process.write(line.toUtf8() + '\n');
}

void StartedProgram::stop(int graceMs)
{
    if (!isRunning())
        return;
    // Listed while the program still runs: once it has ended, its children get another parent and
    // are no longer found below its pid.
    const QList<ProcessTree::Process> tree = ProcessTree::Descendants(pid());
    bool ended = false;
    if (m_quitsOnEndOfInput) {
        m_process.closeWriteChannel();
        ended = m_process.waitForFinished(5000);
    }
    if (!ended) {
        m_process.terminate();
        if (!m_process.waitForFinished(graceMs)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    ProcessTree::EndSurvivors(tree, 5000);
}
