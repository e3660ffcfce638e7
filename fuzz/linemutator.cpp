// A mutator that works on lines: the game's files hold one value a line and
// reject most byte noise in their first lines, so whole lines are replaced,
// cut, repeated and swapped, numbers turn into edge values and the encoding
// mark changes. Every fifth mutation is libFuzzer's own on the bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

const char* const kEdges[] = {"0",          "-1",          "1",           "2",          "3",
                              "100",        "101",         "200",         "201",        "1000",
                              "1001",       "10000",       "10001",       "255",        "4096",
                              "2147483647", "-2147483648", "2147483648",  "-2147483649", "4294967296",
                              "99999999999999999999",      "-0",          "1e308",      "1.5",
                              "2.5",        "-2.5",        "nan",         "inf",        "True",
                              "False",      "",            " 7",          "7 ",         "0x10"};

std::vector<std::string> splitLines(const uint8_t* data, size_t size)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < size; ++i)
        if (data[i] == '\n') {
            lines.emplace_back(reinterpret_cast<const char*>(data + start), i + 1 - start);
            start = i + 1;
        }
    if (start < size)
        lines.emplace_back(reinterpret_cast<const char*>(data + start), size - start);
    return lines;
}

// The line's text without its break.
std::string body(const std::string& l)
{
    size_t n = l.size();
    while (n > 0 && (l[n - 1] == '\n' || l[n - 1] == '\r'))
        --n;
    return l.substr(0, n);
}

std::string breakOf(const std::string& l) { return l.substr(body(l).size()); }

bool hasUtf16Mark(const std::string& s)
{
    return s.size() >= 2 && ((uint8_t(s[0]) == 0xFF && uint8_t(s[1]) == 0xFE) ||
                             (uint8_t(s[0]) == 0xFE && uint8_t(s[1]) == 0xFF));
}

// Another mark: none, UTF-8's, or UTF-16 either way (the text is widened
// byte by byte, which is right for ASCII and fair noise otherwise).
std::string changeMark(std::string s, std::mt19937& rng)
{
    if (hasUtf16Mark(s))
        s = s.substr(2);
    else if (s.size() >= 3 && s.compare(0, 3, "\xEF\xBB\xBF") == 0)
        s = s.substr(3);
    switch (rng() % 4) {
    case 0: return s;
    case 1: return "\xEF\xBB\xBF" + s;
    default: {
        const bool le = rng() % 2 == 0;
        std::string out = le ? "\xFF\xFE" : "\xFE\xFF";
        for (char c : s) {
            if (le) {
                out += c;
                out += '\0';
            } else {
                out += '\0';
                out += c;
            }
        }
        return out;
    }
    }
}

std::string withEdgeNumber(const std::string& l, std::mt19937& rng)
{
    const std::string b = body(l);
    const char* e = kEdges[rng() % (sizeof kEdges / sizeof *kEdges)];
    // The number inside the line when there is one, else the whole line.
    size_t i = b.find_first_of("-0123456789");
    if (i == std::string::npos || rng() % 3 == 0)
        return e + breakOf(l);
    size_t j = i + 1;
    while (j < b.size() && std::strchr("0123456789.", b[j]))
        ++j;
    return b.substr(0, i) + e + b.substr(j) + breakOf(l);
}

} // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    std::mt19937 rng(seed);
    if (size == 0 || rng() % 5 == 0)
        return LLVMFuzzerMutate(data, size, maxSize);

    std::string whole(reinterpret_cast<const char*>(data), size);
    if (hasUtf16Mark(whole) && rng() % 2 == 0) {
        whole = changeMark(whole, rng);
    } else {
        std::vector<std::string> lines = splitLines(data, size);
        const size_t n = lines.size();
        const size_t a = rng() % n, b = rng() % n;
        switch (rng() % 7) {
        case 0: // replace by another line of the file
            lines[a] = body(lines[b]) + breakOf(lines[a]);
            break;
        case 1: { // cut one line or a run of them
            const size_t len = 1 + rng() % std::min<size_t>(n - a, rng() % 4 == 0 ? 64 : 1);
            lines.erase(lines.begin() + long(a), lines.begin() + long(a + len));
            break;
        }
        case 2: { // repeat a line
            const size_t times = 1 + rng() % (rng() % 4 == 0 ? 200 : 3);
            lines.insert(lines.begin() + long(a), times, lines[a]);
            break;
        }
        case 3:
            std::swap(lines[a], lines[b]);
            break;
        case 4:
        case 5:
            lines[a] = withEdgeNumber(lines[a], rng);
            break;
        default: { // libFuzzer's byte mutation inside one line
            std::string l = lines[a];
            const size_t room = std::min<size_t>(l.size() + 64, maxSize);
            l.resize(room);
            const size_t got = LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(l.data()), lines[a].size(), room);
            l.resize(got);
            lines[a] = l;
            break;
        }
        }
        whole.clear();
        for (const std::string& l : lines)
            whole += l;
        if (rng() % 16 == 0)
            whole = changeMark(whole, rng);
    }
    if (whole.size() > maxSize)
        whole.resize(maxSize);
    std::memcpy(data, whole.data(), whole.size());
    return whole.size();
}
