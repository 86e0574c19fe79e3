// Result extraction from a project file of arbitrary bytes. The first byte picks the
// quantity, the side and the order range of the output-control file; the rest is the project.
#include <QCoreApplication>

#include <cstdint>

#include "FuzzSupport.h"
#include "board/files/ResultExtraction.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_extraction";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = [] {
        fuzz::Silence();
        return new QCoreApplication(argc, argv);
    }();
    (void)app;
    if (size < 1)
        return 0;
    const uint8_t pick = data[0];
    static const QString project = fuzz::ScratchPath(".tpr");
    static const QString out = fuzz::ScratchPath(".ctr");
    static const QString result = fuzz::ScratchPath(".txt");
    const int ieff = pick & 7;
    const int iout = -1 - ((pick >> 3) % 6);
    const bool narrow = (pick & 0x40) != 0;
    const QByteArray control = ".t.\n" + QByteArray::number(iout) + "\n.f.\n'" + result.toUtf8() +
                               "'\n" + QByteArray::number(ieff) + "\n" +
                               ((pick & 0x80) ? ".t." : ".f.") + "\n" + (narrow ? "0\n0\n" : "-5\n5\n") +
                               "-5\n5\n'0'\n'0'\n'0'\n'0'\n2\n.f.\n'0'\n";
    if (!fuzz::WriteScratch(out, reinterpret_cast<const uint8_t*>(control.constData()),
                            size_t(control.size())) ||
        !fuzz::WriteScratch(project, data + 1, size - 1))
        return 0;
    QString status;
    board::ExtractResults(project, out, &status);
    return 0;
}
