// Stand-in for the slicing program, for tests and benchmarks. It takes the slicing input file
// (".se$") as its one argument, quoted or not, reads it as a control text file (the largest
// x and z steps, the index blocks of medium 1 and medium 2, the point count and the interface
// points) and writes the sliced profile beside it as a sequence file: the input's name with
// ".seq" in place of its ending. Each slice is an RCWA discrete layer block whose segments
// alternate between the two media; the slice thicknesses add up to 1 and each slice's right
// edges ascend to 1.
//
// Exit codes as the slicing pages read them: 1 success, 100 input unreadable, 111 bad first
// step (line 0), 110 bad second step (line 1), 112 bad index block, 117 bad point count,
// 118 bad or missing point, 120 sequence file not written.
//
// Environment:
//   TALVEN_STANDIN_LOG       file to which one line per call is appended:
//                            name TAB argument (as given) TAB working folder TAB the input
//                            file's bytes, with "\" written "\\", LF "\n", CR "\r", TAB "\t"
//   TALVEN_STANDIN_EXIT      exit code after a successful slicing (default 1)
//   TALVEN_STANDIN_DELAY_MS  milliseconds to sleep after logging the call; a negative value:
//                            never end on its own (only a signal ends it)
//   TALVEN_STANDIN_CRASH     non-empty: die of SIGSEGV instead of ending

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

enum ExitCode {
    kSuccess = 1,
    kOpenInput = 100,
    kDeltaZ = 110,
    kDeltaX = 111,
    kIndex = 112,
    kPointCount = 117,
    kPoint = 118,
    kWrite = 120,
};

constexpr int kMaxSteps = 1000;  // slices and columns

std::string Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string BaseName(const std::string& path)
{
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Escaped(const std::string& bytes)
{
    std::string out;
    for (char c : bytes) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out;
}

// The stored lines of a control text file: blank lines dropped, leading blanks and TABs
// removed, a trailing CR not counted.
std::vector<std::string> Lines(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first != std::string::npos)
            lines.push_back(line.substr(first));
    }
    return lines;
}

// The value of a line: the text before a TAB, CR, LF or "/", without trailing blanks.
std::string ValueText(const std::string& line)
{
    std::string v = line.substr(0, line.find_first_of("\t\r\n/"));
    while (!v.empty() && v.back() == ' ')
        v.pop_back();
    return v;
}

bool ParseInt(const std::string& line, long* value)
{
    const std::string v = ValueText(line);
    if (v.empty() || v.find('.') != std::string::npos || v[0] == '\'' || v[0] == '(')
        return false;
    char* end = nullptr;
    *value = std::strtol(v.c_str(), &end, 10);
    return end != v.c_str();
}

bool ParseFloat(const std::string& line, double* value)
{
    const std::string v = ValueText(line);
    if (v.empty() || v.find('.') == std::string::npos || v[0] == '\'' || v[0] == '(')
        return false;
    char* end = nullptr;
    *value = std::strtod(v.c_str(), &end);
    return end != v.c_str();
}

// Exactly two numbers on the line (a comment after "//" adds none).
bool ParseFloat2(const std::string& line, double* a, double* b)
{
    double first = 0;
    if (!ParseFloat(line, &first))
        return false;
    double v[3];
    const int n = std::sscanf(line.c_str(), "%lf %lf %lf", &v[0], &v[1], &v[2]);
    if (n != 2)
        return false;
    *a = v[0];
    *b = v[1];
    return true;
}

bool ParseComplex(const std::string& line)
{
    const std::string v = ValueText(line);
    double re = 0, im = 0;
    return v.size() > 1 && v.front() == '(' && v.back() == ')' &&
           std::sscanf(v.c_str(), "(%lf,%lf)", &re, &im) == 2;
}

bool ParseString(const std::string& line)
{
    return !line.empty() && line[0] == '\'';
}

// An index block from line at: its lines as read; false when a line does not fit.
bool IndexBlock(const std::vector<std::string>& lines, size_t& at, std::vector<std::string>& block)
{
    static const int kCoefficients[] = {0, 0, 4, 3, 3, 4, 5, 5, 6, 6};
    long type = -1;
    if (at >= lines.size() || !ParseInt(lines[at], &type) || type < 0 || type > 9)
        return false;
    block.push_back(lines[at++]);
    const int count = type <= 1 ? 1 : kCoefficients[type];
    for (int k = 0; k < count; ++k, ++at) {
        if (at >= lines.size())
            return false;
        double unused = 0;
        const bool ok = type == 0   ? ParseComplex(lines[at])
                        : type == 1 ? ParseString(lines[at])
                                    : ParseFloat(lines[at], &unused);
        if (!ok)
            return false;
        block.push_back(lines[at]);
    }
    return true;
}

struct Input {
    double deltaX = 0, deltaZ = 0;
    std::vector<std::string> medium1, medium2;
    std::vector<double> x, z;
};

int Parse(const std::vector<std::string>& lines, Input& in)
{
    if (lines.empty() || !ParseFloat(lines[0], &in.deltaX) || in.deltaX <= 0)
        return kDeltaX;
    if (lines.size() < 2 || !ParseFloat(lines[1], &in.deltaZ) || in.deltaZ <= 0)
        return kDeltaZ;
    size_t at = 2;
    if (!IndexBlock(lines, at, in.medium1) || !IndexBlock(lines, at, in.medium2))
        return kIndex;
    long n = 0;
    if (at >= lines.size() || !ParseInt(lines[at++], &n) || n < 2)
        return kPointCount;
    // The count bounds the loop; the points must all be there.
    for (long k = 0; k < n; ++k, ++at) {
        double x = 0, z = 0;
        if (at >= lines.size() || !ParseFloat2(lines[at], &x, &z))
            return kPoint;
        in.x.push_back(x);
        in.z.push_back(z);
    }
    return kSuccess;
}

// The interface over one period, relative x from 0 to 1, continued periodically.
class Interface {
public:
    Interface(const std::vector<double>& x, const std::vector<double>& z)
    {
        for (size_t k = 0; k < x.size(); ++k)
            m_points.push_back({x[k] - std::floor(x[k]), z[k]});
        std::sort(m_points.begin(), m_points.end());
    }
    double At(double u) const
    {
        const auto& p = m_points;
        for (size_t k = 0; k <= p.size(); ++k) {
            const auto& a = k == 0 ? Shifted(p.back(), -1) : p[k - 1];
            const auto& b = k == p.size() ? Shifted(p.front(), 1) : p[k];
            if (u <= b.first) {
                const double dx = b.first - a.first;
                return dx > 0 ? a.second + (b.second - a.second) * (u - a.first) / dx : b.second;
            }
        }
        return p.back().second;
    }

private:
    using Point = std::pair<double, double>;
    static Point Shifted(const Point& p, double by) { return {p.first + by, p.second}; }
    std::vector<Point> m_points;
};

int Steps(double delta)
{
    return std::clamp(static_cast<int>(std::ceil(1.0 / delta - 1e-9)), 1, kMaxSteps);
}

struct Segment {
    bool medium2;
    double right;
};

// Slices from the bottom up: in each, the parts of the period below the interface are
// medium 2 and the others medium 1.
std::vector<std::vector<Segment>> Slice(const Input& in)
{
    const Interface shape(in.x, in.z);
    const auto [lo, hi] = std::minmax_element(in.z.begin(), in.z.end());
    const int slices = *hi > *lo ? Steps(in.deltaZ) : 1;
    const int columns = Steps(in.deltaX);
    std::vector<std::vector<Segment>> out;
    for (int s = 0; s < slices; ++s) {
        const double level = *lo + (*hi - *lo) * (s + 0.5) / slices;
        std::vector<Segment> segments;
        for (int j = 0; j < columns; ++j) {
            const bool below = shape.At((j + 0.5) / columns) > level;
            const double right = j + 1 == columns ? 1.0 : double(j + 1) / columns;
            if (!segments.empty() && segments.back().medium2 == below)
                segments.back().right = right;
            else
                segments.push_back({below, right});
        }
        out.push_back(segments);
    }
    return out;
}

std::string Commented(const std::string& value, const std::string& comment)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%-20s // %s", value.c_str(), comment.c_str());
    return buffer;
}

std::string Float(double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", v);
    return buffer;
}

int WriteSequence(const std::string& path, const Input& in)
{
    const auto slices = Slice(in);
    std::string text = "'1D_Stack_Sequence'\n";
    text += Commented(std::to_string(slices.size()), "Number of layers") + "\n";
    double written = 0;  // thicknesses as written, so that they add up to 1 exactly
    for (size_t s = 0; s < slices.size(); ++s) {
        char name[64];
        std::snprintf(name, sizeof name, "##### %24s #####",
                      ("Slice " + std::to_string(s + 1)).c_str());
        text += Commented("4", name) + "\n";
        text += Commented(std::to_string(slices[s].size()), "# of partitions") + "\n";
        for (const Segment& seg : slices[s]) {
            for (const std::string& line : seg.medium2 ? in.medium2 : in.medium1)
                text += line + "\n";
            text += Commented(Float(seg.right), "x-coordinate") + "\n";
        }
        std::string thickness = Float(s + 1 == slices.size() ? 1.0 - written
                                                             : 1.0 / slices.size());
        written += std::strtod(thickness.c_str(), nullptr);
        text += Commented(thickness + " " + Float(0.0),
                          "Layer thickness RCWA diskret      #####, Skew Angle") + "\n";
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return kWrite;
    const bool whole = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    const bool closed = std::fclose(f) == 0;
    return whole && closed ? kSuccess : kWrite;
}

// "x.se$" gives "x.seq"; another ending is replaced as well, a name without one gets it.
std::string SequencePath(const std::string& input)
{
    const std::string name = BaseName(input);
    const auto dot = name.find_last_of('.');
    const std::string stem = dot == std::string::npos || dot == 0
                                 ? input
                                 : input.substr(0, input.size() - (name.size() - dot));
    return stem + ".seq";
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string name = BaseName(argv[0]);
    const std::string argument = argc > 1 ? argv[1] : "";
    std::string path = argument;
    if (path.size() >= 2 && (path.front() == '\'' || path.front() == '"') &&
        path.back() == path.front())
        path = path.substr(1, path.size() - 2);
    char cwdBuffer[4096] = {0};
    const std::string cwd = getcwd(cwdBuffer, sizeof cwdBuffer) ? cwdBuffer : "";

    // Only a regular file is an input: a folder opens as a stream but reads nothing.
    struct stat info {};
    std::ifstream file(path, std::ios::binary);
    const bool readable = !path.empty() && stat(path.c_str(), &info) == 0 &&
                          S_ISREG(info.st_mode) && file.good();
    const std::string bytes =
        readable ? std::string(std::istreambuf_iterator<char>(file), {}) : std::string();

    const std::string logPath = Env("TALVEN_STANDIN_LOG");
    if (!logPath.empty()) {
        if (FILE* log = std::fopen(logPath.c_str(), "ab")) {
            std::fprintf(log, "%s\t%s\t%s\t%s\n", name.c_str(), argument.c_str(), cwd.c_str(),
                         Escaped(bytes).c_str());
            std::fclose(log);
        }
    }

    const int delay = std::atoi(Env("TALVEN_STANDIN_DELAY_MS").c_str());
    while (delay < 0)
        pause();
    if (delay > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    if (!Env("TALVEN_STANDIN_CRASH").empty()) {
        // Reset first: a sanitizer's handler would otherwise turn the signal into an exit.
        std::signal(SIGSEGV, SIG_DFL);
        std::raise(SIGSEGV);
    }

    if (!readable || file.bad())
        return kOpenInput;
    Input in;
    int code = Parse(Lines(bytes), in);
    if (code == kSuccess)
        code = WriteSequence(SequencePath(path), in);
    if (code != kSuccess)
        return code;
    const std::string exitCode = Env("TALVEN_STANDIN_EXIT");
    return exitCode.empty() ? kSuccess : std::atoi(exitCode.c_str());
}
