#pragma once
// What a long-running host can watch of its own process: resident memory, the heap in
// use, open file descriptors; and the trend of a series of samples.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace tevrin::testing_support {

// Resident set size in bytes (/proc/self/statm).
std::size_t ResidentBytes();
// Bytes handed out by the allocator and not yet freed. Under AddressSanitizer this is
// its own allocator's figure (freed blocks waiting in its quarantine do not count).
std::size_t HeapInUse();
// The open file descriptors (/proc/self/fd): what each refers to, by number. Event
// descriptors are left out: each thread of Qt's painting thread pool has one for its event
// dispatcher, and those threads come and go with the pool, whatever the program does.
using Descriptors = std::map<int, std::string>;
Descriptors OpenDescriptors();
// The descriptors of `now` that `before` did not have, as "number -> target" lines.
std::string NewDescriptors(const Descriptors& before, const Descriptors& now);
// Gives back to the system what the allocator holds free, so resident memory follows use.
void TrimHeap();

// Least-squares slope of samples taken at 0, 1, 2, ... (units per step).
double Slope(const std::vector<double>& samples);

} // namespace tevrin::testing_support
