// Cold start to first page: from the exec of `tesvaran URL` (the first instance,
// no saved documents, not the first run) until the page has finished loading,
// against the engine-only baseline loading the same page. Every start gets a
// fresh home, so both programs also create their engine profile from nothing.
//
// TESVARAN_BENCH_AGAINST=<another build's tesvaran>: that build runs in turn as
// well (ours, the baseline, the other, ...), so that a change is measured
// against the code before it on the same machine load; each build is then also
// reported against the baseline, and ours against the other.
#include "harness/benchprogram.h"
#include "harness/benchutil.h"
#include "harness/browserrun.h"

#include <optional>

namespace {
using Program = BrowserRun::Program;

struct ColdRun {
    double requestMs = 0;
    double loadedMs = 0;
};

std::optional<ColdRun> coldRun(BeaconSite& site, Program program, const QString& browserPath = {})
{
    const QString id = site.nextId("cold");
    BrowserRun run(program, site, browserPath);
    if (!run.startWithPage(id, 60000))
        return std::nullopt;
    const qint64 exec = run.process().startedNs();
    return ColdRun{Bench::msBetween(exec, *site.requestedNs(id)), Bench::msBetween(exec, *site.loadedNs(id))};
}

struct Figures {
    Bench::Pairs request, loaded;
    void add(const ColdRun& a, const ColdRun& b)
    {
        request.add(a.requestMs, b.requestMs);
        loaded.add(a.loadedMs, b.loadedMs);
    }
    void report(const QString& prefix, const QString& against) const
    {
        request.report(prefix + QStringLiteral("cold start to page request"), "ms", against);
        loaded.report(prefix + QStringLiteral("cold start to first page loaded"), "ms", against);
    }
};
} // namespace

int main(int argc, char** argv)
{
    BenchProgram bench(argc, argv);
    BeaconSite& site = bench.site();
    if (!bench.startSite("cold start to first page loaded"))
        return 0;
    const QString other = qEnvironmentVariable("TESVARAN_BENCH_AGAINST");
    Figures vsBaseline;
    if (other.isEmpty()) {
        Bench::inTurn(
            Bench::runs(15), [&] { return coldRun(site, Program::Browser); },
            [&] { return coldRun(site, Program::Baseline); },
            [&](const ColdRun& a, const ColdRun& b) { vsBaseline.add(a, b); });
        vsBaseline.report({}, "tesvaran_baseline");
        return 0;
    }
    // Three in turn: a round counts only when all three finished.
    Figures otherVsBaseline, vsOther;
    std::optional<ColdRun> otherRun;
    Bench::inTurn(
        Bench::runs(15), [&] { return coldRun(site, Program::Browser); },
        [&] {
            const auto b = coldRun(site, Program::Baseline);
            otherRun = coldRun(site, Program::Browser, other);
            return otherRun ? b : std::nullopt;
        },
        [&](const ColdRun& a, const ColdRun& b) {
            vsBaseline.add(a, b);
            otherVsBaseline.add(*otherRun, b);
            vsOther.add(a, *otherRun);
        });
    vsBaseline.report({}, "tesvaran_baseline");
    otherVsBaseline.report(QStringLiteral("other build: "), "tesvaran_baseline");
    vsOther.report(QStringLiteral("this build against the other: "), other);
    return 0;
}
