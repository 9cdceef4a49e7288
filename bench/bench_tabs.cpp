// Opening tabs: with the program running on a first page, 20 pages opened one
// after another (the browser through 20 later starts, the baseline through 20
// lines on its input), timed from the first exec (or line written) until the
// last page has loaded. Fresh home per run.
#include "harness/benchprogram.h"
#include "harness/benchutil.h"
#include "harness/browserrun.h"

#include <optional>

namespace {
using Program = BrowserRun::Program;
constexpr int kTabs = 20;

std::optional<double> openTabs(BeaconSite& site, Program program)
{
    BrowserRun run(program, site);
    const QString first = site.nextId("first");
    if (!run.startWithPage(first, 120000))
        return std::nullopt;
    const QStringList ids = site.nextIds("tab", kTabs);
    const auto begin = run.openEach(ids, 20000);
    if (!begin)
        return std::nullopt;
    if (!site.waitLoaded(ids, 120000, 30000)) {
        Bench::note(QStringLiteral("%1 loaded %2 of %3 tabs")
                        .arg(BrowserRun::name(program))
                        .arg(site.loadedCount(ids))
                        .arg(kTabs));
        return std::nullopt;
    }
    return Bench::msBetween(*begin, *site.allLoadedNs(ids));
}
} // namespace

int main(int argc, char** argv)
{
    BenchProgram bench(argc, argv);
    BeaconSite& site = bench.site();
    const QString name = QStringLiteral("open %1 tabs one after another until all loaded").arg(kTabs);
    if (!bench.startSite(name))
        return 0;
    Bench::Pairs pairs;
    Bench::inTurn(
        Bench::runs(7), [&] { return openTabs(site, Program::Browser); },
        [&] { return openTabs(site, Program::Baseline); }, [&](double a, double b) { pairs.add(a, b); });
    pairs.report(name, "ms", "tesvaran_baseline");
    return 0;
}
