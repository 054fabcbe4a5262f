/*
 * Takes memory and descriptor figures from /proc and the allocator, and works out the trend of a
 * series of samples. The functions keep no state of their own: the map OpenDescriptors gives is
 * what NewDescriptors compares with a later one, and Slope works on samples its caller has
 * gathered. Under AddressSanitizer the heap figure has another source and TrimHeap does nothing.
 */
#include "process_figures.h"

#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace tevrin::testing_support {

std::size_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t total_pages = 0, resident_pages = 0;
    statm >> total_pages >> resident_pages;
    return resident_pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

std::size_t HeapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    // Blocks the allocator maps on their own are counted only in hblkhd, so large allocations
    // would be missed without it.
    return info.uordblks + info.hblkhd;
#endif
}

Descriptors OpenDescriptors()
{
    Descriptors descriptors;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
        if (target != "anon_inode:[eventfd]")
            descriptors[std::stoi(entry.path().filename().string())] = error ? "?" : target.string();
    }
    return descriptors;
}

std::string NewDescriptors(const Descriptors& before, const Descriptors& now)
{
    std::string lines;
    for (const auto& [number, target] : now) {
        auto it = before.find(number);
        // A number reused for another target counts as new; one that was closed is not listed.
        if (it == before.end() || it->second != target)
            lines += std::to_string(number) + " -> " + target + "\n";
    }
    return lines;
}

void TrimHeap()
{
#if !defined(__SANITIZE_ADDRESS__)
    malloc_trim(0);
#endif
}

double Slope(const std::vector<double>& samples)
{
    const double n = static_cast<double>(samples.size());
    if (samples.size() < 2)
        return 0;
    double sum_x = 0, sum_y = 0, sum_xy = 0, sum_xx = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double x = static_cast<double>(i);
        sum_x += x;
        sum_y += samples[i];
        sum_xy += x * samples[i];
        sum_xx += x * x;
    }
    // Samples 1, 3, 5 give (3*13 - 3*9) / (3*5 - 3*3) = 12 / 6 = 2 per step.
    return (n * sum_xy - sum_x * sum_y) / (n * sum_xx - sum_x * sum_x);
}

} // namespace tevrin::testing_support
