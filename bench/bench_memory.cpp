// Memory: the whole process tree of the program (its own process plus the
// engine's zygote, renderers and helpers), as proportional set size where the
// kernel gives it (else resident size), with 1 and then with 20 open pages;
// the same for the baseline. Each reading follows the same quiet time after the
// last page has loaded. Fresh home per run.
#include "harness/benchprogram.h"
#include "harness/benchutil.h"
#include "harness/browserrun.h"
#include "harness/processtree.h"

#include <optional>

namespace {
using Program = BrowserRun::Program;
constexpr int kPages = 20;
constexpr int kQuietMs = 2000;

struct Reading {
    ProcessTree::Memory one;
    ProcessTree::Memory many;
};

std::optional<ProcessTree::Memory> quietMemory(const BrowserRun& run)
{
    Bench::settle(kQuietMs);
    return ProcessTree::MemoryOf(run.pid());
}

std::optional<Reading> measure(BeaconSite& site, Program program)
{
    BrowserRun run(program, site);
    const QString first = site.nextId("mem");
    if (!run.startWithPage(first, 120000))
        return std::nullopt;
    const auto one = quietMemory(run);
    const QStringList more = site.nextIds("mem", kPages - 1);
    if (!one || !run.openEach(more, 20000) || !site.waitLoaded(more, 120000, 30000))
        return std::nullopt;
    const auto many = quietMemory(run);
    if (!many)
        return std::nullopt;
    return Reading{*one, *many};
}
} // namespace

int main(int argc, char** argv)
{
    BenchProgram bench(argc, argv);
    BeaconSite& site = bench.site();
    if (!bench.startSite("memory with 1 page"))
        return 0;
    Bench::Pairs one, many, oneMain, manyMain;
    bool proportional = true;
    Bench::inTurn(
        Bench::runs(5), [&] { return measure(site, Program::Browser); },
        [&] { return measure(site, Program::Baseline); },
        [&](const Reading& a, const Reading& b) {
            one.add(a.one.mib, b.one.mib);
            many.add(a.many.mib, b.many.mib);
            oneMain.add(a.one.rootMib, b.one.rootMib);
            manyMain.add(a.many.rootMib, b.many.rootMib);
            for (const ProcessTree::Memory& m : {a.one, a.many, b.one, b.many})
                proportional = proportional && m.proportional;
            Bench::note(QStringLiteral("processes with 1 and %1 pages: tesvaran %2/%3, baseline %4/%5")
                            .arg(kPages)
                            .arg(a.one.processes)
                            .arg(a.many.processes)
                            .arg(b.one.processes)
                            .arg(b.many.processes));
        });
    const QString kind = proportional ? QStringLiteral("PSS") : QStringLiteral("PSS/RSS");
    one.report(QStringLiteral("memory with 1 page (%1 of process tree)").arg(kind), "MiB", "tesvaran_baseline");
    many.report(QStringLiteral("memory with %1 pages (%2 of process tree)").arg(kPages).arg(kind), "MiB",
                "tesvaran_baseline");
    // The program's own process apart: where the browser's extra memory lives.
    oneMain.report(QStringLiteral("memory with 1 page (%1 of main process)").arg(kind), "MiB", "tesvaran_baseline");
    manyMain.report(QStringLiteral("memory with %1 pages (%2 of main process)").arg(kPages).arg(kind), "MiB",
                    "tesvaran_baseline");
    return 0;
}
