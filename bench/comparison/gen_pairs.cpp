// Writes generated file pairs for the comparison benchmark.
//   duoscan_gen_pairs similar OUT1 OUT2 LINES PERMILLE SEED
//       source-like text; about PERMILLE/1000 of the lines changed by insertions,
//       deletions and modifications, half in clusters, half scattered
//   duoscan_gen_pairs unrelated OUT1 OUT2 LINES SEED
//       two independent source-like texts (they share only blank lines, braces and
//       other stock lines)
//   duoscan_gen_pairs distinct OUT1 OUT2 LINES SEED
//       two texts without a single common line
//   duoscan_gen_pairs numbers OUT1 OUT2 LINES SEED
//       two independent lists of random numbers 0-49, one per line (every line
//       matches thousands of others: the worst case for a shortest-script search)
//   duoscan_gen_pairs longline OUT BYTES SEED       one line of BYTES bytes
//   duoscan_gen_pairs binary OUT BYTES SEED          random bytes
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

const char *const Stock[] = {"", "", "", "}", "    }", "        }", "{", "    {", "        break;",
                             "    return 0;", "#endif", "    else", "        return false;",
                             "    return true;", "/*", " */", "        continue;", "default:"};
const char *const Words[] = {"value", "count", "index", "buffer", "result", "node", "list", "item",
                             "size", "data", "ptr", "len", "state", "table", "key", "name", "next",
                             "prev", "flags", "mode", "offset", "line", "text", "file", "error",
                             "status", "options", "config", "handle", "stream", "token", "parser"};
const char *const Ops[] = {" = ", " += ", " == ", " != ", " < ", " -> ", "(", ", "};

struct Gen
{
    std::mt19937_64 rng;
    explicit Gen(unsigned seed) : rng(seed) {}
    unsigned r(unsigned n) { return unsigned(rng() % n); }

    std::string line()
    {
        if (r(100) < 22)
            return Stock[r(sizeof Stock / sizeof *Stock)];
        std::string s(4 * (1 + r(3)), ' ');
        const unsigned tokens = 2 + r(6);
        for (unsigned t = 0; t < tokens; ++t) {
            s += Words[r(sizeof Words / sizeof *Words)];
            if (r(3) == 0)
                s += std::to_string(r(1000));
            s += Ops[r(sizeof Ops / sizeof *Ops)];
        }
        s += std::to_string(r(100000));
        s += ");";
        return s;
    }
};

void writeLines(const char *path, const std::vector<std::string> &lines)
{
    FILE *f = std::fopen(path, "wb");
    if (!f) {
        std::perror(path);
        std::exit(2);
    }
    for (const std::string &l : lines) {
        std::fwrite(l.data(), 1, l.size(), f);
        std::fputc('\n', f);
    }
    std::fclose(f);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "see the comment at the top of gen_pairs.cpp\n");
        return 2;
    }
    const std::string mode = argv[1];
    if (mode == "similar" && argc == 7) {
        const long n = std::atol(argv[4]);
        const long permille = std::atol(argv[5]);
        Gen g(unsigned(std::atol(argv[6])));
        std::vector<std::string> a(static_cast<size_t>(n));
        for (auto &l : a)
            l = g.line();
        std::vector<std::string> b;
        b.reserve(size_t(n + n / 50));
        // Each line starts an edit with a probability that gives the wanted share of
        // changed lines; half the edits touch a cluster of up to 20 lines.
        const double target = double(n) * double(permille) / 1000.0;
        const double meanSpan = 0.5 * 1.0 + 0.5 * 10.5;
        const double p = target / meanSpan / double(n);
        std::uniform_real_distribution<double> u(0, 1);
        for (long i = 0; i < n;) {
            if (u(g.rng) >= p) {
                b.push_back(a[size_t(i++)]);
                continue;
            }
            const long span = g.r(2) ? 1 : 1 + long(g.r(20));
            switch (g.r(3)) {
            case 0: // insertion before line i
                for (long k = 0; k < span; ++k)
                    b.push_back(g.line());
                b.push_back(a[size_t(i++)]);
                break;
            case 1: // deletion
                i += span;
                break;
            default: // modification
                for (long k = 0; k < span && i < n; ++k, ++i)
                    b.push_back(a[size_t(i)] + " // changed " + std::to_string(g.r(1000)));
                break;
            }
        }
        writeLines(argv[2], a);
        writeLines(argv[3], b);
        return 0;
    }
    if ((mode == "unrelated" || mode == "distinct") && argc == 6) {
        const long n = std::atol(argv[4]);
        Gen g(unsigned(std::atol(argv[5])));
        for (int side = 0; side < 2; ++side) {
            std::vector<std::string> lines(static_cast<size_t>(n));
            long serial = 0;
            for (auto &l : lines) {
                l = mode == "distinct" ? std::string(side ? "right " : "left ") + std::to_string(serial++) + " "
                            + g.line()
                                       : g.line();
            }
            writeLines(argv[2 + side], lines);
        }
        return 0;
    }
    if (mode == "numbers" && argc == 6) {
        const long n = std::atol(argv[4]);
        Gen g(unsigned(std::atol(argv[5])));
        for (int side = 0; side < 2; ++side) {
            std::vector<std::string> lines(static_cast<size_t>(n));
            for (auto &l : lines)
                l = std::to_string(g.r(50));
            writeLines(argv[2 + side], lines);
        }
        return 0;
    }
    if ((mode == "longline" || mode == "binary") && argc == 5) {
        const long bytes = std::atol(argv[3]);
        Gen g(unsigned(std::atol(argv[4])));
        std::string s(size_t(bytes), 'x');
        for (auto &c : s)
            c = mode == "binary" ? char(g.r(256)) : char('a' + g.r(26));
        FILE *f = std::fopen(argv[2], "wb");
        if (!f) {
            std::perror(argv[2]);
            return 2;
        }
        std::fwrite(s.data(), 1, s.size(), f);
        if (mode == "longline")
            std::fputc('\n', f);
        std::fclose(f);
        return 0;
    }
    std::fprintf(stderr, "bad arguments; see the comment at the top of gen_pairs.cpp\n");
    return 2;
}
