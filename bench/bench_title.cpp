// Title changes: 20 pages open, each renaming itself every
// BeaconSite::kTitleIntervalMs, and the CPU time the program's own process
// spends over a fixed window once all have loaded (the engine's browser side
// runs in it too, which is why the baseline, doing the same with bare views,
// is the floor). Fresh home per run.
#include "harness/benchprogram.h"
#include "harness/benchutil.h"
#include "harness/browserrun.h"
#include "harness/processtree.h"

#include <optional>

namespace {
using Program = BrowserRun::Program;
constexpr int kTabs = 20;
constexpr int kSettleMs = 2000;
constexpr int kWindowMs = 5000;

// CPU ms of the main process per second of the window.
std::optional<double> titleCpu(BeaconSite& site, Program program)
{
    BrowserRun run(program, site);
    const QString first = site.nextId("title");
    if (!run.start(BenchHome::laterRun(site.page(site.nextId(QStringLiteral("home")))),
                   {site.titlePage(first).toString()}, 120000)
        || !site.waitLoaded({first}, 120000))
        return std::nullopt;
    const QStringList ids = site.nextIds("title", kTabs - 1);
    for (const QString& id : ids)
        if (!run.open(site.titlePage(id), 20000))
            return std::nullopt;
    if (!site.waitLoaded(ids, 120000, 30000)) {
        Bench::note(QStringLiteral("%1 loaded %2 of %3 tabs")
                        .arg(BrowserRun::name(program))
                        .arg(site.loadedCount(ids))
                        .arg(kTabs - 1));
        return std::nullopt;
    }
    Bench::settle(kSettleMs);
    const auto before = ProcessTree::CpuMs(run.pid());
    const qint64 from = Bench::nowNs();
    Bench::settle(kWindowMs);
    const auto after = ProcessTree::CpuMs(run.pid());
    const double seconds = Bench::msBetween(from, Bench::nowNs()) / 1000.0;
    if (!before || !after || seconds <= 0)
        return std::nullopt;
    return (*after - *before) / seconds;
}
} // namespace

int main(int argc, char** argv)
{
    BenchProgram bench(argc, argv);
    BeaconSite& site = bench.site();
    const double changesPerSecond = kTabs * 1000.0 / BeaconSite::kTitleIntervalMs;
    const QString name = QStringLiteral("main process CPU with %1 tabs changing titles, %2 changes/s")
                             .arg(kTabs)
                             .arg(changesPerSecond);
    if (!bench.startSite(name))
        return 0;
    Bench::Pairs perSecond, perChange;
    Bench::inTurn(
        Bench::runs(5), [&] { return titleCpu(site, Program::Browser); },
        [&] { return titleCpu(site, Program::Baseline); },
        [&](double a, double b) {
            perSecond.add(a, b);
            perChange.add(a / changesPerSecond, b / changesPerSecond);
        });
    perSecond.report(name, "ms/s", "tesvaran_baseline");
    perChange.report(QStringLiteral("main process CPU per title change (%1 tabs)").arg(kTabs), "ms",
                     "tesvaran_baseline");
    return 0;
}
