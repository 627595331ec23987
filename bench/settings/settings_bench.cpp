// Load and save of the Send/Receive window's settings at their largest, against reading and
// writing the same bytes with plain file I/O in the same run.

#include "core/settings/SendFormSettings.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using quillet::TextList;

// The window's side of a load and a save: its lists.
struct BenchForm {
    // The arguments beside the two lists are fixed, so the size of the saved file varies with the
    // lists alone.
    void save(const std::string& path) const {
        quillet::saveSendFormSettings(
            path, quillet::settingsOf({100, 100, 400, 300}, 8202, hosts, messages));
    }
    // The loaded lists land in this form's own members; the benchmarks call it on a newly made
    // form each time, so no run starts with the items of the one before.
    void load(const std::string& path) {
        quillet::SendFormSettings settings = quillet::loadSendFormSettings(path);
        quillet::restoreLists(settings, hosts, messages);
    }

    TextList hosts;
    TextList messages;
};

// The smaller sizes are integer fractions of this: 3498 / 4 gives 874 and 3498 / 2 gives 1749. Two
// full lists hold 2 * 3498 * 2047 = 14,320,812 characters of item text.
constexpr int kFullCount = 3498;
constexpr std::size_t kItemLength = 2047;
constexpr int kWarmUps = 2;
// An odd number, so the median is a measured run: after sorting, index 15 / 2 = 7 has seven values
// on either side.
constexpr int kRuns = 15;

double elapsedMs(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Takes its own copy because sorting reorders it. The list must not be empty; with an even count
// the upper of the two middle values is returned, not their mean.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The two are run in turns, so that whatever else the machine is doing falls on both alike.
struct Pair {
    double subjectMs;
    double baselineMs;
    // The median of the ratios of the single turns, not subjectMs / baselineMs; the two can
    // differ, since each median may come from another turn.
    double ratio;
};

// Runs subject before baseline in every turn, first kWarmUps turns untimed, then kRuns timed ones.
// An exception from either passes through and ends the measurement.
Pair measurePair(const std::function<void()>& subject, const std::function<void()>& baseline) {
    for (int run = 0; run < kWarmUps; ++run) {
        subject();
        baseline();
    }
    std::vector<double> subjectTimes;
    std::vector<double> baselineTimes;
    std::vector<double> ratios;
    for (int run = 0; run < kRuns; ++run) {
        subjectTimes.push_back(elapsedMs(subject));
        baselineTimes.push_back(elapsedMs(baseline));
        // Divides two times taken right after each other, so a slow spell that covers both largely
        // cancels out of the ratio.
        ratios.push_back(subjectTimes.back() / baselineTimes.back());
    }
    return {median(subjectTimes), median(baselineTimes), median(ratios)};
}

std::string plainRead(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw std::runtime_error("cannot open " + path);
    }
    std::string bytes;
    char buffer[1 << 16];
    ssize_t count = 0;
    while ((count = ::read(fd, buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return bytes;
}

// The same durability as the settings save's flush: the bytes are on the disk at the end.
void plainWrite(const std::string& path, const std::string& bytes) {
    // O_TRUNC empties the file on each run, so every timed write starts from length zero, and the
    // file ends up with exactly these bytes.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // The checks run left to right and stop at the first failure, so nothing is written to a
    // descriptor that did not open. A short write counts as a failure and is not continued.
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0) {
        throw std::runtime_error("cannot write " + path);
    }
    ::close(fd);
}

BenchForm fullForm(int count) {
    BenchForm form;
    for (int i = 0; i < count; ++i) {
        const std::string tag = std::to_string(i) + ":";
        // The tag makes each item distinct and the filler brings it to kItemLength: item 0 is "0:"
        // and 2045 letters, item 3497 is "3497:" and 2042.
        form.hosts.addLoaded(tag + std::string(kItemLength - tag.size(), 'h'));
        form.messages.addLoaded(tag + std::string(kItemLength - tag.size(), 'm'));
    }
    return form;
}

// The first save and load of a process also pay for the memory they take from the system
// for the first time, which costs far more on some virtual machines than the work itself.
void measureFirstUse(const std::string& folder) {
    // Built before the clock starts, so that filling the lists is not part of the save figure.
    BenchForm form = fullForm(kFullCount);
    const std::string path = folder + "/first.ini";
    const double saveMs = elapsedMs([&] { form.save(path); });
    const double loadMs = elapsedMs([&] {
        BenchForm loaded;
        loaded.load(path);
    });
    std::printf("first use in this process, N=%d: save %.2f ms, load %.2f ms\n", kFullCount, saveMs,
                loadMs);
    std::remove(path.c_str());
}

struct Figures {
    int count;
    std::size_t bytes;
    Pair save;
    Pair load;
};

Figures measure(const std::string& folder, int count) {
    BenchForm form = fullForm(count);
    const std::string path = folder + "/quillet.ini";
    const std::string plainPath = folder + "/plain.ini";
    // This untimed save supplies the bytes for the plain side, so both sides handle the same
    // amount of data.
    form.save(path);
    const std::string bytes = plainRead(path);

    Figures figures{count, bytes.size(), {}, {}};
    // Must come before the load measurement: its baseline creates the plain file that the load's
    // baseline reads.
    figures.save = measurePair([&] { form.save(path); }, [&] { plainWrite(plainPath, bytes); });
    figures.load = measurePair(
        [&] {
            // Made and destroyed inside the timed work, so the load figure includes freeing the
            // loaded lists.
            BenchForm loaded;
            loaded.load(path);
            if (loaded.hosts.count() != static_cast<std::size_t>(count)) {
                throw std::runtime_error("load lost items");
            }
        },
        [&] {
            if (plainRead(plainPath).size() != bytes.size()) {
                throw std::runtime_error("short read");
            }
        });
    return figures;
}

// A file whose lists say they are sorted but hold their items in reverse order, as a hand-edited
// or hostile file may: every loaded item belongs at the front.
struct SortedFigures {
    int count;
    std::size_t bytes;
    Pair load;
};

SortedFigures measureReverseSorted(const std::string& folder, int count) {
    TextList hosts;
    TextList messages;
    for (int i = count; i > 0; --i) {
        hosts.addLoaded("host-" + std::to_string(i));
        messages.addLoaded("message " + std::to_string(i));
    }
    quillet::SendFormSettings settings =
        quillet::settingsOf({100, 100, 400, 300}, 8202, hosts, messages);
    // Set on the settings after they are made from the lists, so the file claims an order that its
    // items, numbered from count down to 1, do not have.
    settings.hostsSorted = settings.messagesSorted = true;
    const std::string path = folder + "/sorted.ini";
    quillet::saveSendFormSettings(path, settings);
    const std::size_t bytes = plainRead(path).size();
    SortedFigures figures{count, bytes, {}};
    // Loading leaves the plain side free to read the same file, so no second copy is needed.
    figures.load = measurePair(
        [&] {
            BenchForm loaded;
            loaded.load(path);
            // The sorted flag is checked too: a load that dropped it would have skipped the work
            // measured here.
            if (loaded.hosts.count() != static_cast<std::size_t>(count) || !loaded.hosts.sorted()) {
                throw std::runtime_error("sorted load lost items");
            }
        },
        [&] {
            if (plainRead(path).size() != bytes) {
                throw std::runtime_error("short read");
            }
        });
    std::remove(path.c_str());
    return figures;
}

void measureSortedLoads(const std::string& folder) {
    constexpr int kSortedCount = 100000;
    std::printf("sorted lists held in reverse order, both lists of N short items; load against "
                "plain reading:\n");
    std::vector<SortedFigures> all;
    // Smallest first, because the growth line below takes front() as N/4 and back() as N. Here
    // 100000 / 4 is exactly 25000.
    for (const int count : {kSortedCount / 4, kSortedCount}) {
        const SortedFigures f = measureReverseSorted(folder, count);
        all.push_back(f);
        std::printf("sorted %6d %10zu | %9.2f %9.2f %6.2f\n", f.count, f.bytes, f.load.subjectMs,
                    f.load.baselineMs, f.load.ratio);
    }
    // Work that grew with the square of N would show about 16 here instead of 4.
    std::printf("sorted load growth from N/4 to N (linear: 4.0): %.2f (plain %.2f)\n",
                all.back().load.subjectMs / all.front().load.subjectMs,
                all.back().load.baselineMs / all.front().load.baselineMs);
}

} // namespace

int main() {
    // A writable array, because mkdtemp replaces the X characters in place with the name it chose.
    char folder[] = "/tmp/quillet-settings-bench-XXXXXX";
    if (!::mkdtemp(folder)) {
        std::perror("mkdtemp");
        return 1;
    }
    std::printf("settings load and save, both lists of N items of %zu characters;\n"
                "medians of %d runs taken in turns with plain I/O of the same bytes\n",
                kItemLength, kRuns);
    // Has to stay ahead of the other measurements, which would already have taken memory from the
    // system.
    measureFirstUse(folder);
    std::printf("%6s %10s | %9s %9s %6s | %9s %9s %6s\n", "N", "bytes", "save ms", "plain ms",
                "ratio", "load ms", "plain ms", "ratio");
    std::vector<Figures> all;
    for (const int count : {kFullCount / 4, kFullCount / 2, kFullCount}) {
        const Figures f = measure(folder, count);
        all.push_back(f);
        std::printf("%6d %10zu | %9.2f %9.2f %6.2f | %9.2f %9.2f %6.2f\n", f.count, f.bytes,
                    f.save.subjectMs, f.save.baselineMs, f.save.ratio, f.load.subjectMs,
                    f.load.baselineMs, f.load.ratio);
    }
    // References into the vector, taken only after the last push_back, since a growing vector may
    // move its elements.
    const Figures& quarter = all.front();
    const Figures& full = all.back();
    std::printf("growth from N/4 to N (linear: 4.0): save %.2f (plain %.2f), load %.2f (plain "
                "%.2f)\n",
                full.save.subjectMs / quarter.save.subjectMs,
                full.save.baselineMs / quarter.save.baselineMs,
                full.load.subjectMs / quarter.load.subjectMs,
                full.load.baselineMs / quarter.load.baselineMs);
    // The aim is only printed; a ratio above 3 does not change the exit status.
    std::printf("aim at full size, at most 3x plain I/O: save %.2fx, load %.2fx\n", full.save.ratio,
                full.load.ratio);
    measureSortedLoads(folder);

    // Each size wrote over the same two files, so one removal of each is enough. They go before
    // rmdir, which removes only an empty folder.
    std::remove((std::string(folder) + "/quillet.ini").c_str());
    std::remove((std::string(folder) + "/plain.ini").c_str());
    ::rmdir(folder);
    return 0;
}
