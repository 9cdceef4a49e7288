// Settings: the key traffic of one LoadSettings plus one SaveSettings against a
// full store (every key of the registry, 51 typed addresses, 10 custom links, 50
// saved documents), in process: 400 reads and 250 writes through the key
// registry, then one Sync, so the file is written. The baseline is a bare
// QSettings INI file given the same keys and values: the floor of a store over
// QSettings.
#include "harness/benchprogram.h"
#include "harness/benchutil.h"

#include "core/globals.h"
#include "core/settingskeys.h"
#include "platform/system/apppath.h"
#include "platform/storage/settingsstore.h"
#include "support/testhome.h"

#include <QSettings>

#include <optional>

namespace {
using SettingsKeys::Key;

constexpr int kReads = 400;
constexpr int kWrites = 250;

struct StoredKey {
    const Key* key;
    int index; // 0: a key of its own; else the number after the stem
    QString value;
};

// Every key a full store holds, with its value.
QList<StoredKey> fullStore()
{
    using namespace SettingsKeys;
    const QHash<const Key*, int> numbered{{&HistorySite, 51},        {&CustomLinksName, 10}, {&CustomLinksURL, 10},
                                          {&Document, 50},           {&QSearchSearchListItem, 0},
                                          {&CustomFormField, 0}};
    const QHash<const Key*, QString> counts{{&HistoryCount, "51"},
                                            {&CustomLinksCount, "10"},
                                            {&DocumentCount, "50"},
                                            {&QSearchSearchListCount, "0"}};
    QList<StoredKey> all;
    for (const Key* key : SettingsKeys::All()) {
        if (numbered.contains(key)) {
            for (int i = 1; i <= numbered.value(key); ++i)
                all.append({key, i, QStringLiteral("https://site%1.example.org/a/page.html?q=%1").arg(i)});
            continue;
        }
        QString value = counts.value(key, key->defaultValue());
        if (value.isNull())
            value = QStringLiteral("1000"); // window positions: the caller's own default
        all.append({key, 0, value});
    }
    return all;
}

QString rawName(const StoredKey& k)
{
    return QString::fromLatin1(k.key->section) + u'/' + (k.index ? k.key->nameAt(k.index) : QString::fromLatin1(k.key->name));
}

// The value written at position i of a run: one key changes every run, so each
// Sync really writes the file (as a moved window does).
QString valueFor(const QList<StoredKey>& keys, int i, int run)
{
    return i == 0 ? QString::number(run) : keys[i % keys.size()].value;
}

// One run's time in its three steps.
struct Run {
    double readMs = 0;
    double writeMs = 0;
    double syncMs = 0;
    double total() const { return readMs + writeMs + syncMs; }
};

// The same traffic on either store: read(k) gives the text, write(k, v), sync().
// Empty when the reads came back empty (the store was not filled).
template <typename Read, typename Write, typename Sync>
std::optional<Run> timedRun(const QList<StoredKey>& keys, int run, Read read, Write write, Sync sync)
{
    const qint64 t0 = Bench::nowNs();
    qsizetype sum = 0;
    for (int i = 0; i < kReads; ++i)
        sum += read(keys[i % keys.size()]).size();
    const qint64 t1 = Bench::nowNs();
    for (int i = 0; i < kWrites; ++i)
        write(keys[i % keys.size()], valueFor(keys, i, run));
    const qint64 t2 = Bench::nowNs();
    sync();
    const qint64 t3 = Bench::nowNs();
    if (sum == 0)
        return std::nullopt;
    return Run{Bench::msBetween(t0, t1), Bench::msBetween(t1, t2), Bench::msBetween(t2, t3)};
}

std::optional<Run> storeRun(const QList<StoredKey>& keys, int run)
{
    return timedRun(
        keys, run, [](const StoredKey& k) { return k.index ? k.key->readAt(k.index) : k.key->read(); },
        [](const StoredKey& k, const QString& v) { k.index ? k.key->writeAt(k.index, v) : k.key->write(v); },
        [] { SettingsStore::Sync(); });
}

std::optional<Run> rawRun(QSettings& raw, const QList<StoredKey>& keys, int run)
{
    return timedRun(
        keys, run, [&](const StoredKey& k) { return raw.value(rawName(k)).toString(); },
        [&](const StoredKey& k, const QString& v) { raw.setValue(rawName(k), v); }, [&] { raw.sync(); });
}
} // namespace

int main(int argc, char** argv)
{
    BenchProgram bench(argc, argv);
    AppPaths::SetApplicationIdentity();
    IsWinNT = true;

    const QList<StoredKey> keys = fullStore();
    QSettings raw(TestSupport::homePath() + QStringLiteral("/raw.ini"), QSettings::IniFormat);
    for (const StoredKey& k : keys) {
        k.index ? k.key->writeAt(k.index, k.value) : k.key->write(k.value);
        raw.setValue(rawName(k), k.value);
    }
    SettingsStore::Sync();
    raw.sync();

    Bench::Pairs total, reads, writes, syncs;
    int run = 0;
    Bench::inTurn(
        Bench::runs(100), [&] { return storeRun(keys, ++run); }, [&] { return rawRun(raw, keys, run); },
        [&](const Run& a, const Run& b) {
            total.add(a.total(), b.total());
            reads.add(a.readMs, b.readMs);
            writes.add(a.writeMs, b.writeMs);
            syncs.add(a.syncMs, b.syncMs);
        });
    const QString base = QStringLiteral("bare QSettings");
    total.report(QStringLiteral("settings store: load+save key traffic (%1 keys stored, %2 reads, %3 writes, 1 sync)")
                     .arg(keys.size())
                     .arg(kReads)
                     .arg(kWrites),
                 "ms", base);
    reads.report(QStringLiteral("settings store: %1 reads").arg(kReads), "ms", base);
    writes.report(QStringLiteral("settings store: %1 writes").arg(kWrites), "ms", base);
    syncs.report(QStringLiteral("settings store: sync"), "ms", base);
    return 0;
}
