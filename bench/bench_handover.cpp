// The hand-over of a later start: its wall time from exec to exit (against
// /bin/true started the same way), and the time from its exec until the running
// instance requests the handed-over page (against the baseline engine, already
// running, told the address on its standard input). Then the later start's own
// cost when it finds no frame to hand over to.
#include "harness/benchprogram.h"
#include "harness/benchutil.h"
#include "harness/browserrun.h"
#include "harness/startedprogram.h"

#include "core/maincode.h"
#include "platform/system/namedmutex.h"
#include "support/launcher.h"

#include <optional>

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
        } else {
            Bench::reportNotMeasured("later start exec to exit", "the first instance or the baseline did not come up");
        }
    }

    // The start's own cost: the lock is held but no frame listens (a first
    // instance still loading), so the later start decides and ends at once.
    NamedMutex loading;
    loading.Acquire(MainCode::kMutexName);
    const QStringList args{site.page(QStringLiteral("none")).toString()};
    Bench::Pairs own;
    Bench::inTurn(
        runs, [&] { return runToExit(TestSupport::programPath(), args, env); },
        [&] { return runToExit("/bin/true", {}, env); }, [&](double a, double b) { own.add(a, b); });
    own.report("later start own cost (no frame to hand over to)", "ms", "/bin/true");
    return 0;
}
