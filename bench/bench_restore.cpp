// Restore: a start with 50 saved documents and load action 1 (open them all),
// timed from exec until every page has loaded, against the baseline started with
// the same 50 addresses. Fresh home per run. A browser that does not open them
// is reported as not measured, never waited on without bound.
#include "harness/benchprogram.h"
#include "harness/benchutil.h"
#include "harness/browserrun.h"

#include "core/settingskeys.h"

#include <optional>

namespace {
using Program = BrowserRun::Program;
constexpr int kDocuments = 50;
constexpr int kTimeoutMs = 120000;
constexpr int kIdleMs = 20000;

// The time until all had loaded, or nothing; loaded says how many did.
std::optional<double> restore(BeaconSite& site, Program program, int* loaded = nullptr)
{
    const QStringList ids = site.nextIds("doc", kDocuments);
    const QStringList pages = site.pages(ids);
    // Written in order, so these override the later run's SaveDocumentOnExit.
    BenchHome::Settings settings = BenchHome::laterRun(site.page(site.nextId("home")));
    settings.append(BenchHome::setting(SettingsKeys::SaveDocumentOnExit, QStringLiteral("True")));
    settings.append(BenchHome::setting(SettingsKeys::LoadAction, QStringLiteral("1")));
    settings.append(BenchHome::setting(SettingsKeys::DocumentCount, QString::number(kDocuments)));
    for (int i = 1; i <= kDocuments; ++i)
        settings.append(BenchHome::setting(SettingsKeys::Document, pages[i - 1], i));

    BrowserRun run(program, site);
    const QStringList args = program == Program::Baseline ? pages : QStringList();
    const bool all = run.start(settings, args, kTimeoutMs) && site.waitLoaded(ids, kTimeoutMs, kIdleMs);
    if (loaded)
        *loaded = site.loadedCount(ids);
    if (!all)
        return std::nullopt;
    return Bench::msBetween(run.process().startedNs(), *site.allLoadedNs(ids));
}
} // namespace

int main(int argc, char** argv)
{
    BenchProgram bench(argc, argv);
    BeaconSite& site = bench.site();
    const QString name = QStringLiteral("restore %1 saved documents until all loaded").arg(kDocuments);
    if (!bench.startSite(name))
        return 0;
    // A browser that does not restore would only make every run wait in vain.
    int loaded = 0;
    if (!restore(site, Program::Browser, &loaded)) {
        Bench::reportNotMeasured(name, QStringLiteral("browser loaded %1 of %2").arg(loaded).arg(kDocuments));
        return 0;
    }
    Bench::Pairs pairs;
    Bench::inTurn(
        Bench::runs(5), [&] { return restore(site, Program::Browser); },
        [&] { return restore(site, Program::Baseline); }, [&](double a, double b) { pairs.add(a, b); });
    pairs.report(name, "ms", "tesvaran_baseline");
    return 0;
}
