#pragma once
// Shared by the benchmarks: medians and the one output line per figure,
// "name: value unit (ratio X.XX vs BASELINE)".
#include <QList>
#include <QString>
#include <QTextStream>

#include <algorithm>

namespace Bench {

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

// Pairwise ratios (A B A B ...) so that a noisy machine hits both alike.
inline void reportPairs(const QString& name, const QList<double>& ours, const QList<double>& base, const QString& unit,
                        const QString& baselineName)
{
    QList<double> ratios;
    for (qsizetype i = 0; i < std::min(ours.size(), base.size()); ++i)
        if (base[i] > 0)
            ratios.append(ours[i] / base[i]);
    report(name, median(ours), unit, median(base), baselineName);
    if (!ratios.isEmpty()) {
        QTextStream out(stdout);
        out << name << " pairwise: median " << QString::number(median(ratios), 'f', 2) << ", min "
            << QString::number(*std::min_element(ratios.begin(), ratios.end()), 'f', 2) << ", max "
            << QString::number(*std::max_element(ratios.begin(), ratios.end()), 'f', 2) << "\n";
    }
}

} // namespace Bench
