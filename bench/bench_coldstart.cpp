// Cold start to first page: from the exec of `tesvaran URL` (the first instance,
// no saved documents, not the first run) until the page has finished loading,
// against the engine-only baseline loading the same page. Every start gets a
// fresh home, so both programs also create their engine profile from nothing.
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

std::optional<ColdRun> coldRun(BeaconSite& site, Program program)
{
    const QString id = site.nextId("cold");
    BrowserRun run(program, site);
    if (!run.startWithPage(id, 60000))
        return std::nullopt;
    const qint64 exec = run.process().startedNs();
    return ColdRun{Bench::msBetween(exec, *site.requestedNs(id)), Bench::msBetween(exec, *site.loadedNs(id))};
}
} // namespace

int main(int argc, char** argv)
{
    BenchProgram bench(argc, argv);
    BeaconSite& site = bench.site();
    if (!bench.startSite("cold start to first page loaded"))
        return 0;
    Bench::Pairs request, loaded;
    Bench::inTurn(
        Bench::runs(15), [&] { return coldRun(site, Program::Browser); },
        [&] { return coldRun(site, Program::Baseline); },
        [&](const ColdRun& a, const ColdRun& b) {
            request.add(a.requestMs, b.requestMs);
            loaded.add(a.loadedMs, b.loadedMs);
        });
    request.report("cold start to page request", "ms", "tesvaran_baseline");
    loaded.report("cold start to first page loaded", "ms", "tesvaran_baseline");
    return 0;
}
