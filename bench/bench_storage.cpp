// Saves and loads the large declaration and one with ten times its payers, and
// reports throughput, how the time per megabyte grows with the size, and peak
// memory; then the peak memory of `qarv-cli json` on both files.
#include "BenchKit.h"
#include "LargeDeclaration.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <malloc.h>
#include <memory>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

namespace {

long peakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Seconds of the processor this thread has had: on a machine shared with other
// work the clock also counts the time spent waiting for a core.
double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

struct Figures {
    double mb = 0;
    double save = 0, saveCpu = 0; // seconds, best of the rounds
    double load = 0, loadCpu = 0;
};

// Runs body rounds times, each with what prepare made (which is not timed, nor
// is its end); the best wall-clock and the best processor time.
template <typename Prepare, typename Body>
std::pair<double, double> best(int rounds, Prepare&& prepare, Body&& body) {
    double wall = 1e9, cpu = 1e9;
    for (int i = 0; i < rounds; ++i) {
        // Memory freed by the round before goes back to the system, so that each
        // round takes its memory as a fresh process would: the allocator keeps
        // blocks of a few megabytes for reuse but not larger ones, which made the
        // small file look faster per megabyte than it is.
        malloc_trim(0);
        auto prepared = prepare();
        QElapsedTimer t;
        const double c = cpuSeconds();
        t.start();
        body(prepared);
        wall = std::min(wall, t.nsecsElapsed() / 1e9);
        cpu = std::min(cpu, cpuSeconds() - c);
    }
    return {wall, cpu};
}

Figures measure(const QString& file, int payers, int rounds) {
    Figures f;
    const long baseKb = peakRssKb();
    {
        auto declaration = MakeLargeDeclaration(payers);
        std::tie(f.save, f.saveCpu) = best(
            rounds, [] { return 0; }, [&](int) { declaration->SaveToFile(file); });
    }
    f.mb = QFileInfo(file).size() / 1e6;
    // Building and freeing the loaded declaration stay outside the time.
    std::tie(f.load, f.loadCpu) = best(
        rounds, [] { return std::make_unique<mTDeclaration>(); },
        [&](const std::unique_ptr<mTDeclaration>& d) { d->LoadFromFile(file); });
    std::printf("%d payers, %.2f MB (best of %d): save %.1f ms, %.0f MB/s (processor %.0f MB/s); "
                "load %.1f ms, %.0f MB/s (processor %.0f MB/s); peak RSS grew by %.1f MB\n",
                payers, f.mb, rounds, f.save * 1e3, f.mb / f.save, f.mb / f.saveCpu, f.load * 1e3,
                f.mb / f.load, f.mb / f.loadCpu, (peakRssKb() - baseKb) / 1e3);
    return f;
}

// Peak resident memory of one run of `qarv-cli json file`, its output thrown away.
long jsonPeakKb(const QByteArray& path) {
    const QByteArray cli = QByteArrayLiteral(QARV_CLI);
    char* argv[] = {const_cast<char*>(cli.constData()), const_cast<char*>("json"),
                    const_cast<char*>(path.constData()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

// Starts the runs of qarv-cli from a process forked while this one is still
// small: the system counts in a child's peak memory that of the process it was
// started from, and this one grows to hundreds of megabytes.
class JsonProbe {
public:
    JsonProbe() {
        if (pipe(ask_) != 0 || pipe(answer_) != 0)
            return;
        pid_ = fork();
        if (pid_ != 0) {
            ::close(ask_[0]);
            ::close(answer_[1]);
            return;
        }
        ::close(ask_[1]); // so that the parent's closing ends the loop below
        ::close(answer_[0]);
        char path[4096];
        for (ssize_t n; (n = read(ask_[0], path, sizeof path - 1)) > 0;) {
            path[n] = '\0';
            const long kb = jsonPeakKb(QByteArray(path));
            if (write(answer_[1], &kb, sizeof kb) != sizeof kb)
                break;
        }
        _exit(0);
    }
    ~JsonProbe() {
        ::close(ask_[1]);
        if (pid_ > 0)
            waitpid(pid_, nullptr, 0);
    }
    long peakKb(const QString& file) {
        const QByteArray path = QFile::encodeName(file);
        long kb = -1;
        if (write(ask_[1], path.constData(), size_t(path.size())) != path.size() ||
            read(answer_[0], &kb, sizeof kb) != sizeof kb)
            return -1;
        return kb;
    }

private:
    int ask_[2] = {-1, -1};
    int answer_[2] = {-1, -1};
    pid_t pid_ = -1;
};

} // namespace

int main() {
    JsonProbe probe;
    QTemporaryDir dir;
    const QString largeFile = dir.filePath(QStringLiteral("large.dc1"));
    const QString hugeFile = dir.filePath(QStringLiteral("huge.dc1"));
    const Figures large = measure(largeFile, 999, 15);
    const Figures huge = measure(hugeFile, 10000, 9);
    std::printf("time per MB, ten times the payers against the large one: save %.2fx, load %.2fx "
                "(processor: %.2fx, %.2fx)\n",
                (huge.save / huge.mb) / (large.save / large.mb),
                (huge.load / huge.mb) / (large.load / large.mb),
                (huge.saveCpu / huge.mb) / (large.saveCpu / large.mb),
                (huge.loadCpu / huge.mb) / (large.loadCpu / large.mb));
    for (const auto& [file, f] : {std::pair{largeFile, large}, std::pair{hugeFile, huge}}) {
        const long kb = probe.peakKb(file);
        std::printf("qarv-cli json, %.2f MB file: peak RSS %.1f MB, %.1fx the file\n", f.mb,
                    kb / 1e3, kb / 1e3 / f.mb);
    }
    return 0;
}
