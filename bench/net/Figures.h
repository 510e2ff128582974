// The median that every side-by-side figure reports, the median of per-pair ratios that
// compares two programs run alternately (each pair shares the machine's state of the
// moment, so the ratio is steadier than a ratio of medians), and the "name<TAB>value"
// lines in which the drivers hand their figures to bench/run-all.sh.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

inline double median(std::vector<double> values) {
    if (values.empty()) {
        return -1;
    }
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// ours[i] / theirs[i] for every pair whose reference is positive.
inline std::vector<double> pairRatios(const std::vector<double>& ours,
                                      const std::vector<double>& theirs) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < ours.size() && i < theirs.size(); ++i) {
        if (theirs[i] > 0) {
            ratios.push_back(ours[i] / theirs[i]);
        }
    }
    return ratios;
}

inline double medianRatio(const std::vector<double>& ours, const std::vector<double>& theirs) {
    return median(pairRatios(ours, theirs));
}

// The lowest and the highest of the per-pair ratios, as name_min and name_max.
inline void printSpread(const std::string& name, const std::vector<double>& ours,
                        const std::vector<double>& theirs) {
    std::vector<double> ratios = pairRatios(ours, theirs);
    if (ratios.empty()) {
        return;
    }
    auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("%s_min\t%.2f\n%s_max\t%.2f\n", name.c_str(), *low, name.c_str(), *high);
}

inline void printFigure(const char* name, double value) {
    std::printf("%s\t%.2f\n", name, value);
}

// Counts are printed whole (a median of an even number of them may end in .5).
inline void printCount(const char* name, double value) {
    std::printf("%s\t%g\n", name, value);
}
