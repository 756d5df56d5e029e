#pragma once
// How every benchmark counts and prints: the runs of each side (its time and the peak memory of
// the process it ran in), their medians, minima and maxima, and one line per comparison with the
// ratio of the medians against the floor and the range of the runs' own ratios; the options the
// benchmarks share (--rows, --folder, --repeat, --server).

#include <QString>

#include <vector>

namespace bench {

// The runs of one side of a comparison.
class Series {
public:
    void add(double ms, long peakKiB);
    size_t size() const { return m_ms.size(); }
    bool empty() const { return m_ms.empty(); }
    double ms(size_t run) const { return m_ms[run]; }
    double medianMs() const;
    double minMs() const;
    double maxMs() const;
    double medianPeakKiB() const;

private:
    std::vector<double> m_ms;
    std::vector<double> m_peak;
};

double median(std::vector<double> values);

// "  <what>  ours <median> ms [min-max]  floor <median> ms [min-max]  time x<ratio of medians>
// (runs x<min>-x<max>)  peak <median> KiB (floor <median> KiB) x<ratio>", then note when given.
// Run i of ours is set against run i of the floor.
void printComparison(const char* what, const Series& ours, const Series& floor, const QString& note = QString());

// The median peak of each run, without a floor (a side measured on its own).
void printAlone(const char* what, const Series& runs, const QString& note = QString());

// The options of a benchmark's command line: "--name value".
class Arguments {
public:
    Arguments(int argc, char** argv);
    long number(const char* name, long fallback) const;
    QString text(const char* name, const QString& fallback) const;
    // The benchmark's folder: --folder, else lottipel-bench in the temporary folder.
    QString folder() const;
    // --repeat (or --rounds) when given; otherwise 5 runs, 3 when the largest table measured has
    // a million rows or more.
    int repeat(long largestRows) const;
    // --server ("localhost/3051"): the Firebird server both sides reach the database through;
    // empty for the embedded engine.
    QString server() const;
    // How both sides name the database file at path: the file itself, or the server's prefix,
    // a colon and the file (which the server, on this machine, opens where it lies).
    QString databaseName(const QString& path) const;
    // "embedded" or "through the server <server>", for the figures' heading.
    QString mode() const;

private:
    std::vector<QString> m_args;
};

// The peak resident memory of this process so far (VmHWM), in KiB.
long peakKiB();

} // namespace bench
