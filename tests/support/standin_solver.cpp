// Stand-in for the solver programs, for tests and benchmarks. It reads what a real solver
// reads from its working folder ("talven.ctr", then the input, stack and output-control
// files named there), writes the result file, one line of "energy_error.txt" and, when the
// output-control file asks for a project file, the step's results block in the layout the
// result extraction reads.
//
// Environment:
//   TALVEN_STANDIN_LOG       file to which one line per call is appended:
//                            name TAB arguments TAB working folder TAB input values
//                            TAB stack header TAB wildcard value
//   TALVEN_STANDIN_EXIT      exit code (default 1, the solvers' success)
//   TALVEN_STANDIN_DELAY_MS  milliseconds to sleep before writing anything
//   TALVEN_STANDIN_CRASH     non-empty: die of SIGSEGV instead of ending
//   TALVEN_STANDIN_CRASH_STEP  a step number: only the call of that step (third argument,
//                            either sign) dies so, before writing anything
//   TALVEN_STANDIN_ORDERS    highest order of the results block (default 1: orders -1..1)
//   TALVEN_STANDIN_RUNNING_DIR  folder in which each call keeps a file while it runs; after
//                            its delay it appends the number of files there to the file
//                            of the same name plus ".counts"
//
// A step index other than 0 (third argument: a step of a parallel run) writes the step's
// parts instead: the result file's name followed by the step number and ".txt", and
// "energy_error" + number + ".txt" in the working folder, each a new file.

#include <dirent.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos)
            continue;
        lines.push_back(line.substr(first));
    }
    return lines;
}

// The value of a control-file line: the quoted text, or the text before blanks or "//".
std::string Value(const std::string& line)
{
    if (!line.empty() && line[0] == '\'') {
        const auto end = line.find('\'', 1);
        return line.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    }
    const auto end = line.find_first_of(" \t/");
    return line.substr(0, end);
}

std::string ValueAt(const std::vector<std::string>& lines, size_t i)
{
    return i < lines.size() ? Value(lines[i]) : std::string();
}

// A path line of "talven.ctr": quoted by the board, the whole line in a batch's variant.
std::string CtrPathAt(const std::vector<std::string>& lines, size_t i)
{
    if (i >= lines.size())
        return std::string();
    const std::string& line = lines[i];
    if (!line.empty() && line[0] == '\'')
        return Value(line);
    const auto last = line.find_last_not_of(" \t");
    return last == std::string::npos ? std::string() : line.substr(0, last + 1);
}

std::string BaseName(const std::string& path)
{
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Method of the solver by its name, as the board chooses it.
int MethodOf(const std::string& name)
{
    std::string n;
    for (char c : name)
        n += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (n.rfind("TALVEN_1DC", 0) == 0 || n.rfind("TALVEN_CO", 0) == 0)
        return 2;
    if (n.rfind("TALVEN_1C", 0) == 0)
        return 1;
    if (n.rfind("TALVEN_2D", 0) == 0)
        return 3;
    return 0;
}

void WriteAmplitudes(FILE* f, int count, double base)
{
    for (int k = 0; k < count; ++k)
        std::fprintf(f, "(%f,%f)\n", 0.1 * (k + 1) + base, 0.05 * (k + 1));
}

// One step's results, in the layout the board's extraction reads.
void AppendProjectBlock(const std::string& path, int method, double value, int maxOrder)
{
    FILE* f = std::fopen(path.c_str(), "ab");
    if (!f)
        return;
    const int amplitudes = method >= 2 ? 4 : 2;
    if (method >= 2)
        std::fprintf(f, "%f %f\n", 1.0, 1.0);
    std::fprintf(f, "reflected orders\n");
    std::fprintf(f, "%d\n", 2 * maxOrder + 1);
    for (int m = -maxOrder; m <= maxOrder; ++m) {
        if (method == 3)
            std::fprintf(f, "%d %d %f\n", m, 0, 1.0);
        else
            std::fprintf(f, "%d %f\n", m, 1.0);
        std::fprintf(f, "%f %f\n", 10.0 * m, 0.0);
        WriteAmplitudes(f, amplitudes, value * 0.01 * (m + maxOrder + 1));
    }
    std::fprintf(f, "transmitted orders\n");
    std::fprintf(f, "%d\n", 2 * maxOrder + 1);
    for (int m = -maxOrder; m <= maxOrder; ++m) {
        if (method == 3)
            std::fprintf(f, "%d %d %f %f\n", m, 0, 1.0, 1.0);
        else
            std::fprintf(f, "%d %f %f\n", m, 1.0, 1.0);
        std::fprintf(f, "%f %f\n", -10.0 * m, 0.0);
        WriteAmplitudes(f, amplitudes, value * 0.02 * (m + maxOrder + 1));
    }
    std::fclose(f);
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string name = BaseName(argv[0]);
    std::string args;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            args += ' ';
        args += argv[i];
    }
    char cwdBuffer[4096] = {0};
    const std::string cwd = getcwd(cwdBuffer, sizeof cwdBuffer) ? cwdBuffer : "";

    const auto ctr = ReadLines("talven.ctr");
    const std::string inputPath = CtrPathAt(ctr, 0);
    const std::string stackPath = CtrPathAt(ctr, 1);
    const std::string outPath = CtrPathAt(ctr, 2);

    const auto input = ReadLines(inputPath);
    std::string inputValues;
    for (size_t i = 0; i < input.size(); ++i) {
        if (i)
            inputValues += ';';
        inputValues += Value(input[i]);
    }
    const auto stack = ReadLines(stackPath);
    std::string wildcard;
    for (const auto& line : stack)
        if (!line.empty() && line.back() == '$')
            wildcard = Value(line.substr(0, line.size() - 1));

    const std::string logPath = Env("TALVEN_STANDIN_LOG");
    if (!logPath.empty()) {
        FILE* log = std::fopen(logPath.c_str(), "ab");
        if (log) {
            std::fprintf(log, "%s\t%s\t%s\t%s\t%s\t%s\n", name.c_str(), args.c_str(), cwd.c_str(),
                         inputValues.c_str(), ValueAt(stack, 0).c_str(), wildcard.c_str());
            std::fclose(log);
        }
    }

    const std::string runningDir = Env("TALVEN_STANDIN_RUNNING_DIR");
    const std::string runningMark = runningDir + "/" + std::to_string(getpid());
    if (!runningDir.empty())
        std::fclose(std::fopen(runningMark.c_str(), "wb"));

    const int delay = std::atoi(Env("TALVEN_STANDIN_DELAY_MS").c_str());
    if (delay > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    if (!runningDir.empty()) {
        int running = 0;
        if (DIR* d = opendir(runningDir.c_str())) {
            while (const dirent* e = readdir(d))
                if (e->d_name[0] != '.')
                    ++running;
            closedir(d);
        }
        if (FILE* counts = std::fopen((runningDir + ".counts").c_str(), "ab")) {
            std::fprintf(counts, "%d\n", running);
            std::fclose(counts);
        }
        std::remove(runningMark.c_str());
    }
    const int step = argc > 3 ? std::abs(std::atoi(argv[3])) : 0;
    const std::string crashStep = Env("TALVEN_STANDIN_CRASH_STEP");
    if (!Env("TALVEN_STANDIN_CRASH").empty() ||
        (!crashStep.empty() && std::atoi(crashStep.c_str()) == step)) {
        // Reset first: a sanitizer's handler would otherwise turn the signal into an exit.
        std::signal(SIGSEGV, SIG_DFL);
        std::raise(SIGSEGV);
    }

    const auto out = ReadLines(outPath);
    const bool fileOutput = ValueAt(out, 0) != ".f.";
    const int iout = std::atoi(ValueAt(out, 1).c_str());
    const std::string resultPath = ValueAt(out, 3);
    const double value = argc > 1 ? std::atof(argv[1]) : 0.0;
    if (fileOutput && !resultPath.empty() && step != 0) {
        const std::string part = resultPath + std::to_string(step) + ".txt";
        if (FILE* r = std::fopen(part.c_str(), "wb")) {
            std::fprintf(r, "// stand-in result\n%f\t%f\n", value, 0.5 + 0.1 * std::sin(value));
            std::fclose(r);
        }
        const std::string energy = "energy_error" + std::to_string(step) + ".txt";
        if (FILE* e = std::fopen(energy.c_str(), "wb")) {
            std::fprintf(e, "%f  energy error %e\n", value, 1e-9);
            std::fclose(e);
        }
    } else if (fileOutput && !resultPath.empty()) {
        FILE* r = std::fopen(resultPath.c_str(), iout < 0 ? "wb" : "ab");
        if (r) {
            if (iout < 0)
                std::fprintf(r, "// stand-in result\n");
            std::fprintf(r, "%f\t%f\n", value, 0.5 + 0.1 * std::sin(value));
            std::fclose(r);
        }
        FILE* e = std::fopen("energy_error.txt", "ab");
        if (e) {
            std::fprintf(e, "%f  energy error %e\n", value, 1e-9);
            std::fclose(e);
        }
    }
    if (ValueAt(out, 15) == ".t.") {
        const std::string project = ValueAt(out, 16);
        const int maxOrder = Env("TALVEN_STANDIN_ORDERS").empty()
                                 ? 1
                                 : std::atoi(Env("TALVEN_STANDIN_ORDERS").c_str());
        if (project.size() > 4 && project.compare(project.size() - 4, 4, ".tpr") == 0)
            AppendProjectBlock(project, MethodOf(name), value, maxOrder);
    }

    const std::string code = Env("TALVEN_STANDIN_EXIT");
    return code.empty() ? 1 : std::atoi(code.c_str());
}
