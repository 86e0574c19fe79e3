#pragma once
// Benchmarks that measure a process's peak memory run the measured work in a process of
// their own: the benchmark program started again with a flag and a file, which prints what it
// measured on its standard output.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstring>
#include <functional>

namespace bench {

// The peak resident size of this process in bytes. Not getrusage's: Linux carries that over
// from the parent through fork and exec, and the parent may have held far more.
inline double PeakResident()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1.0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() * 1024.0;
    return -1.0;
}

// Runs child(argc, argv, file) when the command line holds "flag file"; otherwise the
// benchmarks. Either way offscreen unless a platform is named.
inline int ChildOrBenchmarks(int argc, char** argv, const char* flag,
                             const std::function<int(int, char**, const char*)>& child,
                             const std::function<int(int&, char**)>& benchmarks)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], flag) == 0)
            return child(argc, argv, argv[i + 1]);
    return benchmarks(argc, argv);
}

}  // namespace bench
