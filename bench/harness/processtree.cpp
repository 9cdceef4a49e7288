/*
 * Reads process facts from Linux /proc: identity, descendants, memory and CPU time. A pid can be
 * reused, so a Process pairs it with its start time, and EndSurvivors() signals only where both
 * still match. Processes may end between two reads; a missing entry is therefore an ordinary
 * result, skipped in lists and returned as empty for a single process.
 */
#include "processtree.h"

#include "benchutil.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace ProcessTree {
namespace {

struct Stat {
    char state = '?';
    qint64 ppid = 0;
    quint64 startTime = 0;
    quint64 cpuTicks = 0; // user plus system time
};

// /proc/<pid>/stat: "pid (comm) state ppid ... starttime ..."; the command name
// may hold blanks and parentheses, so fields are counted after the last ')'.
std::optional<Stat> readStat(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = f.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    // Skipping ") " makes the index the field number minus 3, so starttime is at 22 - 3 = 19 and
    // at least 20 entries are needed.
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // Field 3 of the file (state) is index 0 here: ppid is field 4, utime 14,
    // stime 15, starttime 22.
    if (fields.size() < 20)
        return std::nullopt;
    return Stat{fields[0].isEmpty() ? '?' : fields[0].at(0), fields[1].toLongLong(), fields[19].toULongLong(),
                fields[11].toULongLong() + fields[12].toULongLong()};
}

// The value in kB of the first line "<label> <n> kB" of a /proc file.
std::optional<qint64> kibField(const QString& path, const QByteArray& label)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(label)) {
            bool ok = false;
            // "Pss:   1234 kB" becomes "1234 kB" and then 1234; a line that doesn't parse is
            // passed over.
            const qint64 v = line.mid(label.size()).trimmed().split(' ').value(0).toLongLong(&ok);
            if (ok)
                return v;
        }
    return std::nullopt;
}

bool sameProcess(const Process& p)
{
    // A zombie has ended; only its parent's reaping is left.
    const auto s = readStat(p.pid);
    return s && s->startTime == p.startTime && s->state != 'Z' && s->state != 'X';
}

} // namespace

std::optional<Process> Find(qint64 pid)
{
    const auto s = readStat(pid);
    if (!s)
        return std::nullopt;
    return Process{pid, s->startTime};
}

QList<Process> Descendants(qint64 root)
{
    // One pass over /proc groups the processes by parent, then the queue walks the groups level by
    // level from root. The root itself is not in the result, and parents come before their
    // children.
    QHash<qint64, QList<Process>> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        bool ok = false;
        const qint64 pid = name.toLongLong(&ok);
        if (!ok)
            continue;
        if (const auto s = readStat(pid))
            children[s->ppid].append(Process{pid, s->startTime});
    }
    QList<Process> found;
    QList<qint64> queue{root};
    while (!queue.isEmpty()) {
        const qint64 parent = queue.takeFirst();
        for (const Process& child : children.value(parent)) {
            found.append(child);
            queue.append(child.pid);
        }
    }
    return found;
}

std::optional<Memory> MemoryOf(qint64 root)
{
    if (!Find(root))
        return std::nullopt;
    QList<qint64> pids{root};
    for (const Process& p : Descendants(root))
        pids.append(p.pid);
    Memory m;
    qint64 kib = 0;
    for (qint64 pid : pids) {
        // Pss splits shared pages among their users, so it can be summed over the tree; VmRSS
        // counts them in full for each process, and one such fallback marks the whole sum as not
        // proportional.
        auto size = kibField(QStringLiteral("/proc/%1/smaps_rollup").arg(pid), "Pss:");
        if (!size) {
            size = kibField(QStringLiteral("/proc/%1/status").arg(pid), "VmRSS:");
            if (!size)
                continue; // ended meanwhile
            m.proportional = false;
        }
        if (pid == root)
            m.rootMib = double(*size) / 1024.0;
        kib += *size;
        ++m.processes;
    }
    m.mib = double(kib) / 1024.0;
    return m;
}

void EndSurvivors(const QList<Process>& processes, int graceMs)
{
    auto alive = [&] {
        QList<Process> left;
        for (const Process& p : processes)
            if (sameProcess(p))
                left.append(p);
        return left;
    };
    if (alive().isEmpty())
        return;
    Bench::waitUntil([&] { return alive().isEmpty(); }, graceMs);
    // The list is filtered again right before the kill, so a process that ended during the grace
    // time isn't signalled.
    for (const Process& p : alive())
        ::kill(pid_t(p.pid), SIGKILL);
    Bench::waitUntil([&] { return alive().isEmpty(); }, 5000);
}

// The total since the process began, so the load over a window is the difference of two readings:
// at 100 ticks per second, 250 ticks are 2500 ms and one tick is 10 ms. Child processes are not
// included.
std::optional<double> CpuMs(qint64 pid)
{
    const auto s = readStat(pid);
    static const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (!s || ticksPerSecond <= 0)
        return std::nullopt;
    return double(s->cpuTicks) * 1000.0 / double(ticksPerSecond);
}

} // namespace ProcessTree
