#pragma once
// Shared by the benchmarks: one clock, bounded waits, medians and the one output
// line per figure, "name: value unit (ratio X.XX vs BASELINE)".
#include <QByteArray>
#include <QEventLoop>
#include <QList>
#include <QString>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>

namespace Bench {

// Monotonic nanoseconds; every time stamp of a benchmark comes from here.
inline qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline double msBetween(qint64 fromNs, qint64 toNs) { return double(toNs - fromNs) / 1e6; }

// Runs the event loop until done() holds or timeoutMs has passed; returns done().
// The predicate is polled every millisecond, but the time stamps it looks at are
// taken by the signal handlers themselves, so the polling adds no error.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    poll.start();
    loop.exec();
    return done();
}

// Lets the event loop run for ms (memory is read after the same quiet time for both).
inline void settle(int ms)
{
    waitUntil([] { return false; }, ms);
}

// Measured runs per figure after the warm-up: TESVARAN_BENCH_RUNS overrides the
// benchmark's own number (never below 5).
inline int runs(int fallback)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("TESVARAN_BENCH_RUNS", &ok);
    return std::max(5, ok ? n : fallback);
}

inline double median(QList<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

inline void report(const QString& name, double value, const QString& unit, double baseline, const QString& baselineName)
{
    QTextStream out(stdout);
    out << name << ": " << QString::number(value, 'f', 2) << ' ' << unit << " (ratio "
        << QString::number(baseline > 0 ? value / baseline : 0.0, 'f', 2) << " vs " << baselineName << ")\n";
    out.flush();
}

// A figure that could not be taken says why, on the line the figure would have had.
inline void reportNotMeasured(const QString& name, const QString& reason)
{
    QTextStream out(stdout);
    out << name << ": not measured: " << reason << "\n";
    out.flush();
}

// A note for the reader of a run (stderr, so the figures stay one line each).
inline void note(const QString& text)
{
    QTextStream err(stderr);
    err << text << "\n";
    err.flush();
}

// The figure and its baseline measured in turn (A B A B ...), so that a noisy
// machine hits both alike: the medians, then the ratio pair by pair.
inline void reportPairs(const QString& name, const QList<double>& ours, const QList<double>& base, const QString& unit,
                        const QString& baselineName)
{
    if (ours.isEmpty() || base.isEmpty()) {
        reportNotMeasured(name, QStringLiteral("no complete run"));
        return;
    }
    QList<double> ratios;
    for (qsizetype i = 0; i < std::min(ours.size(), base.size()); ++i)
        if (base[i] > 0)
            ratios.append(ours[i] / base[i]);
    report(name, median(ours), unit, median(base), baselineName);
    if (!ratios.isEmpty()) {
        QTextStream out(stdout);
        out << name << " pairwise: median " << QString::number(median(ratios), 'f', 2) << ", min "
            << QString::number(*std::min_element(ratios.begin(), ratios.end()), 'f', 2) << ", max "
            << QString::number(*std::max_element(ratios.begin(), ratios.end()), 'f', 2) << " over "
            << ratios.size() << " pairs\n";
        out.flush();
    }
}

// Collects the runs of one figure; a pair counts only when both sides finished.
class Pairs
{
public:
    void add(double ours, double base)
    {
        m_ours.append(ours);
        m_base.append(base);
    }
    void report(const QString& name, const QString& unit, const QString& baselineName) const
    {
        reportPairs(name, m_ours, m_base, unit, baselineName);
    }
    qsizetype size() const { return m_ours.size(); }

private:
    QList<double> m_ours;
    QList<double> m_base;
};

// One warm-up run of each side (the file cache then holds both programs), then
// runs pairs in turn, A B A B ...; add(a, b) takes each pair where both sides
// gave a result.
template <typename Ours, typename Base, typename Add>
void inTurn(int runs, Ours ours, Base base, Add add)
{
    ours();
    base();
    for (int i = 0; i < runs; ++i) {
        const auto a = ours();
        const auto b = base();
        if (a && b)
            add(*a, *b);
        else
            note(QStringLiteral("run %1 incomplete: %2").arg(i).arg(!a ? "tesvaran" : "baseline"));
    }
}

} // namespace Bench
