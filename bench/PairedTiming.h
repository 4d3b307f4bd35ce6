#pragma once
// Timing one side against the other in pairs: warm-up first, the side that
// goes first alternating, and the medians of the pairs compared.

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

inline double MsSince(const QElapsedTimer& timer) { return timer.nsecsElapsed() / 1e6; }

struct Pairs {
    std::vector<double> view, library;
    bool failed = false;
};

// A warm-up pair and then `count` pairs; the side that goes first alternates.
// `beforePair`, when given, runs untimed before each pair.
inline Pairs MeasurePairs(int count, const std::function<double()>& viewSide,
                          const std::function<double()>& librarySide, const std::function<void()>& beforePair = {}) {
    Pairs pairs;
    for (int i = 0; i <= count && !pairs.failed; ++i) {
        if (beforePair) beforePair();
        double a = 0, b = 0;
        if (i % 2) {
            b = librarySide();
            a = viewSide();
        } else {
            a = viewSide();
            b = librarySide();
        }
        pairs.failed = a < 0 || b < 0;
        if (i > 0) {
            pairs.view.push_back(a);
            pairs.library.push_back(b);
        }
    }
    return pairs;
}

inline void PrintRatio(const char* what, const std::string& name, int pw, int ph, const Pairs& pairs, const char* peer,
                       double limit) {
    if (pairs.failed) {
        std::printf("%-12s %-24s failed\n", what, name.c_str());
        return;
    }
    const double a = Median(pairs.view), b = Median(pairs.library);
    std::printf("%-12s %-24s %4dx%-4d view %8.2f ms   library %s %8.2f ms   ratio %.2f (limit %.1f%s)\n", what,
                name.c_str(), pw, ph, a, peer, b, a / b, limit, a / b <= limit ? "" : ", OVER");
    std::fflush(stdout);
}
