// The memory status the scripts read ("info mem", "os mem status"): the seven figures of the
// Windows memory status, made from the host's own. Physical memory and the commit limit come
// from /proc/meminfo, the address space from the process itself:
//
//   load               the share of physical memory in use, 100 x (total - available) / total,
//                      rounded down (0..100)
//   total physical     MemTotal
//   available physical MemAvailable (what can be used again without writing to disk first); on a
//                      kernel without it MemFree + Buffers + Cached
//   total page file    MemTotal + SwapTotal: the memory that can be committed, physical and swap
//   available page file  available physical + SwapFree
//   total virtual      the user part of the process's address space: its address-space limit
//                      when one is set, else the end of its highest mapping rounded up to a power
//                      of two (the kernel's user address space)
//   available virtual  total virtual - VmSize (the address space not reserved or committed)
//
// All figures are bytes (real numbers, never cut at 4 GB).
#ifndef LINEWORK_SCRIPT_MEMORY_STATUS_H
#define LINEWORK_SCRIPT_MEMORY_STATUS_H

#include <array>
#include <optional>
#include <string_view>

namespace linework {

struct MemoryStatus {
    double load = 0;
    double totalPhysical = 0, availablePhysical = 0;
    double totalPageFile = 0, availablePageFile = 0;
    double totalVirtual = 0, availableVirtual = 0;

    // In the order of the Windows structure.
    std::array<double, 7> Values() const {
        return {load, totalPhysical, availablePhysical, totalPageFile, availablePageFile, totalVirtual, availableVirtual};
    }
};

// The physical and page-file figures from the text of /proc/meminfo ("Name:  value kB" lines);
// none without a positive MemTotal. The virtual figures stay 0.
std::optional<MemoryStatus> ParseMemInfo(std::string_view meminfo);

// The user address space that the end of the highest mapping lies in: that end rounded up to a
// power of two; none for 0.
std::optional<double> AddressSpaceOf(unsigned long long highestEnd);

// The status now; none when /proc cannot be read.
std::optional<MemoryStatus> ReadMemoryStatus();

}  // namespace linework

#endif
