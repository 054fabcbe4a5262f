#pragma once
// What the GUI benchmark programs share: their main() makes the Qt application offscreen
// through the class library, runs the benchmarks, then hands the times to the program's
// own PrintSummary, which prints its ratios against the floor.
#include <map>
#include <string>

namespace tevrin::bench {

// Seconds per iteration (real time), by benchmark name as Google Benchmark prints it.
using Results = std::map<std::string, double>;

// Defined by each benchmark program.
void PrintSummary(const Results& results);

// The time of a benchmark (its median when it was repeated); 0 when it did not run.
double Seconds(const Results& results, const std::string& name);
// Prints "label: ours X ms, floor Y ms, ratio R (target T)"; when either did not run
// (filtered out), says so.
void PrintRatio(const Results& results, const std::string& label, const std::string& ours,
                const std::string& floor, double target);

} // namespace tevrin::bench
