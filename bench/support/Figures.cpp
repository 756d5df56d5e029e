/*
 * Collects the times and memory peaks of repeated runs, prints their medians beside those of a
 * floor, and looks up the benchmarks' command-line options. A Series grows by one entry per run,
 * and printComparison pairs two of them by position, so both must be filled in the same order of
 * rounds.
 */
#include "bench/support/Figures.h"

#include "bench/support/BenchSupport.h"

#include <QDir>

#include <algorithm>
#include <cstdio>

namespace bench {

void Series::add(double ms, long peakKiB)
{
    m_ms.push_back(ms);
    m_peak.push_back(double(peakKiB));
}

// Takes a copy, so sorting leaves the series in run order, which the pairing of runs needs. 5, 3,
// 4 gives 4; 2, 4, 6, 10 gives 5, the mean of the middle two.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Series::medianMs() const { return median(m_ms); }
double Series::minMs() const { return m_ms.empty() ? 0 : *std::min_element(m_ms.begin(), m_ms.end()); }
double Series::maxMs() const { return m_ms.empty() ? 0 : *std::max_element(m_ms.begin(), m_ms.end()); }
double Series::medianPeakKiB() const { return median(m_peak); }

namespace {
// A zero floor, as from an empty series, shows as x0.00 instead of dividing by zero.
double ratio(double a, double b) { return b > 0 ? a / b : 0; }
} // namespace

void printComparison(const char* what, const Series& ours, const Series& floor, const QString& note)
{
    // Ours 30 and 20 against floors 10 and 10 give runs x2.00-x3.00, while the main figure divides
    // the medians, 25 by 10, for x2.50. Runs without a partner are left out.
    std::vector<double> ratios;
    for (size_t i = 0; i < std::min(ours.size(), floor.size()); ++i)
        ratios.push_back(ratio(ours.ms(i), floor.ms(i)));
    const double low = ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end());
    const double high = ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end());
    std::printf("  %-38s ours %9.1f ms [%.1f-%.1f]  floor %9.1f ms [%.1f-%.1f]  time x%.2f (runs x%.2f-x%.2f)  "
                "peak %7.0f KiB (floor %7.0f KiB) x%.2f%s%s\n",
                what, ours.medianMs(), ours.minMs(), ours.maxMs(), floor.medianMs(), floor.minMs(), floor.maxMs(),
                ratio(ours.medianMs(), floor.medianMs()), low, high, ours.medianPeakKiB(), floor.medianPeakKiB(),
                ratio(ours.medianPeakKiB(), floor.medianPeakKiB()), note.isEmpty() ? "" : "  ",
                qPrintable(note));
    std::fflush(stdout);
}

void printAlone(const char* what, const Series& runs, const QString& note)
{
    std::printf("  %-38s %9.1f ms [%.1f-%.1f]  peak %7.0f KiB%s%s\n", what, runs.medianMs(), runs.minMs(), runs.maxMs(),
                runs.medianPeakKiB(), note.isEmpty() ? "" : "  ", qPrintable(note));
    std::fflush(stdout);
}

Arguments::Arguments(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        m_args.push_back(QString::fromLocal8Bit(argv[i]));
}

long Arguments::number(const char* name, long fallback) const
{
    const QString text = this->text(name, QString());
    bool ok = false;
    const long n = text.toLong(&ok);
    // Text that is not wholly a number, such as "10k", gives the fallback, as a missing option
    // does.
    return ok ? n : fallback;
}

QString Arguments::text(const char* name, const QString& fallback) const
{
    // Stopping one short keeps a last argument without a value from being read past; the first
    // occurrence of a name wins.
    for (size_t i = 0; i + 1 < m_args.size(); ++i)
        if (m_args[i] == QLatin1String(name))
            return m_args[i + 1];
    return fallback;
}

QString Arguments::folder() const
{
    return text("--folder", QDir::temp().filePath(QStringLiteral("lottipel-bench")));
}

int Arguments::repeat(long largestRows) const
{
    // --repeat goes before --rounds, and zero or less counts as not given; then 999999 rows get 5
    // runs and 1000000 get 3.
    const long given = number("--repeat", number("--rounds", 0));
    if (given > 0)
        return int(given);
    return largestRows >= 1000000 ? 3 : 5;
}

QString Arguments::server() const { return text("--server", QString()); }

QString Arguments::databaseName(const QString& path) const
{
    const QString through = server();
    return through.isEmpty() ? path : through + QLatin1Char(':') + path;
}

QString Arguments::mode() const
{
    const QString through = server();
    return through.isEmpty() ? QStringLiteral("embedded") : QStringLiteral("through the server ") + through;
}

// This high-water mark does not fall when memory is freed, so read it in the process that did the
// step, before any later work can raise it.
long peakKiB() { return statusKiB("VmHWM:"); }

} // namespace bench
