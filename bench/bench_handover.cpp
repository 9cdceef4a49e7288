// The hand-over of a later start: its wall time from exec to exit (against
// /bin/true started the same way), and the time from its exec until the running
// instance requests the handed-over page (against the baseline engine, already
// running, told the address on its standard input). Then the later start's own
// cost against the same running instance: the CPU time the kernel accounts to
// it from exec to exit, which leaves out the time it only waits for the running
// instance's acknowledgement (against /bin/true's). And how many libraries the
// later start maps (from its own /proc/<pid>/maps as it ends, against /bin/true's), so
// that a heavy library creeping back into the launcher shows at a glance.
#include "harness/benchprogram.h"
#include "harness/benchutil.h"
#include "harness/browserrun.h"
#include "harness/startedprogram.h"

#include "support/launcher.h"

#include <QFile>
#include <QSet>

#include <optional>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
using Program = BrowserRun::Program;
constexpr int kStartTimeoutMs = 120000;
constexpr int kStepTimeoutMs = 20000;

std::optional<double> runToExit(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    StartedProgram p;
    if (!p.start(program, args, env) || !p.waitFinished(kStepTimeoutMs) || !p.finishedNs())
        return std::nullopt;
    return Bench::msBetween(p.startedNs(), *p.finishedNs());
}

// The shared objects in a process's maps: each file-backed mapping whose name
// has ".so" in it, counted once.
int sharedObjectsIn(const QByteArray& maps)
{
    QSet<QByteArray> found;
    for (const QByteArray& line : maps.split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QByteArray path = line.mid(slash).trimmed();
        if (path.mid(path.lastIndexOf('/')).contains(".so"))
            found.insert(path);
    }
    return int(found.size());
}

// The argument and environment vectors of an execve, alive with the object.
class ExecArgs
{
public:
    ExecArgs(const QString& program, const QStringList& args, const QProcessEnvironment& env)
    {
        m_argStore.append(program.toLocal8Bit());
        for (const QString& a : args)
            m_argStore.append(a.toLocal8Bit());
        for (const QString& e : env.toStringList())
            m_envStore.append(e.toLocal8Bit());
        for (QByteArray& a : m_argStore)
            m_argv.append(a.data());
        for (QByteArray& e : m_envStore)
            m_envp.append(e.data());
        m_argv.append(nullptr);
        m_envp.append(nullptr);
    }
    ExecArgs(const ExecArgs&) = delete;
    ExecArgs& operator=(const ExecArgs&) = delete;
    // In a forked child: replaces it, or ends it with 127.
    [[noreturn]] void exec()
    {
        ::execve(m_argv[0], m_argv.data(), m_envp.data());
        ::_exit(127);
    }

private:
    QList<QByteArray> m_argStore, m_envStore;
    QList<char*> m_argv, m_envp;
};

// The CPU time, user and system, that the kernel accounts to the program from
// exec to exit; nullopt when it did not end, with 0, within the step's time.
std::optional<double> cpuMsToExit(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    ExecArgs exec(program, args, env);
    const pid_t pid = ::fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0)
        exec.exec();
    rusage usage{};
    int status = 0;
    const qint64 until = Bench::nowNs() + qint64(kStepTimeoutMs) * 1000000;
    pid_t ended = 0;
    while ((ended = ::wait4(pid, &status, WNOHANG, &usage)) == 0 && Bench::nowNs() < until)
        ::usleep(500);
    if (ended != pid) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return std::nullopt;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Runs the program traced and holds it as it ends (PTRACE_O_TRACEEXIT), when
// its maps still show every library it loaded, dlopen included. The count of
// shared objects, or nullopt when the program could not be watched so.
std::optional<int> librariesMappedAtExit(const QString& program, const QStringList& args,
                                         const QProcessEnvironment& env)
{
    ExecArgs exec(program, args, env);
    const pid_t pid = ::fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0) {
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        exec.exec();
    }
    std::optional<int> count;
    int status = 0;
    // The first stop is the exec.
    if (::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return std::nullopt;
    }
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL));
    ::ptrace(PTRACE_CONT, pid, nullptr, nullptr);
    while (::waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
        int signal = WSTOPSIG(status);
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
            if (maps.open(QIODevice::ReadOnly))
                count = sharedObjectsIn(maps.readAll());
            signal = 0;
        }
        ::ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(intptr_t(signal)));
    }
    return count;
}

struct Handed {
    double takenMs = 0;
    double requestMs = 0;
};

// Opens one page in the running program: how long until it was taken, and
// until the server saw the page requested.
std::optional<Handed> handOver(BrowserRun& run, BeaconSite& site)
{
    const QString id = site.nextId("later");
    const auto opened = run.open(site.page(id), kStepTimeoutMs);
    if (!opened || !site.waitRequested(id, kStepTimeoutMs))
        return std::nullopt;
    return Handed{Bench::msBetween(opened->toldNs, opened->takenNs),
                  Bench::msBetween(opened->toldNs, *site.requestedNs(id))};
}

struct Floors {
    double trueMs = 0;
    double baselineRequestMs = 0;
};
} // namespace

int main(int argc, char** argv)
{
    BenchProgram bench(argc, argv);
    BeaconSite& site = bench.site();
    const int runs = Bench::runs(15);
    if (!bench.startSite("later start exec to exit"))
        return 0;
    const QProcessEnvironment env = TestSupport::programEnvironment();
    {
        BrowserRun browser(Program::Browser, site), baseline(Program::Baseline, site);
        if (browser.startWithPage(site.nextId("first"), kStartTimeoutMs)
            && baseline.startWithPage(site.nextId("first"), kStartTimeoutMs)) {
            Bench::Pairs exitPairs, requestPairs;
            Bench::inTurn(
                runs, [&] { return handOver(browser, site); },
                [&]() -> std::optional<Floors> {
                    const auto t = runToExit("/bin/true", {}, env);
                    const auto c = handOver(baseline, site);
                    return t && c ? std::optional<Floors>(Floors{*t, c->requestMs}) : std::nullopt;
                },
                [&](const Handed& a, const Floors& b) {
                    exitPairs.add(a.takenMs, b.trueMs);
                    requestPairs.add(a.requestMs, b.baselineRequestMs);
                });
            exitPairs.report("later start exec to exit", "ms", "/bin/true");
            requestPairs.report("later start exec to page request", "ms", "tesvaran_baseline told on stdin");
            Bench::Pairs own;
            Bench::inTurn(
                runs,
                [&] {
                    return cpuMsToExit(TestSupport::programPath(), {site.page(site.nextId("own")).toString()},
                                       browser.environment());
                },
                [&] { return cpuMsToExit("/bin/true", {}, env); }, [&](double a, double b) { own.add(a, b); });
            own.report("later start own cost: CPU from exec to exit, a running instance ready", "ms", "/bin/true");
            const auto ours = librariesMappedAtExit(TestSupport::programPath(),
                                                    {site.page(site.nextId("maps")).toString()}, browser.environment());
            const auto floor = librariesMappedAtExit("/bin/true", {}, env);
            if (ours && floor)
                Bench::report("later start: libraries mapped", *ours, "libraries", *floor, "/bin/true");
            else
                Bench::reportNotMeasured("later start: libraries mapped", "the start could not be traced");
        } else {
            Bench::reportNotMeasured("later start exec to exit", "the first instance or the baseline did not come up");
        }
    }
    return 0;
}
