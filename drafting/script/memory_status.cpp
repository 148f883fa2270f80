/*
 * Builds the memory figures from Linux /proc text. Fields turns "Name: number [kB]" lines into a
 * map of bytes, and ParseMemInfo derives the physical and page-file figures from /proc/meminfo.
 * ReadMemoryStatus adds the virtual figures, taken from the process's address-space limit or,
 * without one, from the highest mapping in /proc/self/maps as rounded by AddressSpaceOf. Any of
 * the three files unreadable, or no positive MemTotal, gives no status at all.
 */
#include "script/memory_status.h"

#include <sys/resource.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace linework {
namespace {

// The kB unit of /proc files is 1024 bytes.
constexpr double kKilobyte = 1024;
constexpr std::string_view kVsyscall = "[vsyscall]";  // a kernel page shown in every process's map

std::optional<std::string> ReadText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    // The end also drops a trailing \r, for text with CRLF line ends.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Each "Name: number [kB]" line's number in bytes; lines of another shape are passed over.
std::map<std::string, double, std::less<>> Fields(std::string_view text) {
    std::map<std::string, double, std::less<>> fields;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view value = Trimmed(line.substr(colon + 1));
        unsigned long long number = 0;
        // A value that does not start with digits, such as an empty one, fails here and the line
        // is skipped.
        const auto [rest, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (error != std::errc{}) continue;
        const bool kilobytes = Trimmed(std::string_view(rest, static_cast<size_t>(value.data() + value.size() - rest))) == "kB";
        // Example: "MemTotal:  16314048 kB" stores 16314048 x 1024; a name seen twice keeps its
        // last value.
        fields[std::string(line.substr(0, colon))] = static_cast<double>(number) * (kilobytes ? kKilobyte : 1);
    }
    return fields;
}

double Field(const std::map<std::string, double, std::less<>>& fields, std::string_view name) {
    const auto found = fields.find(name);
    return found == fields.end() ? 0 : found->second;
}

// The end of the highest mapping of /proc/self/maps ("start-end perms ..." in hex).
unsigned long long HighestMappingEnd(std::string_view maps) {
    unsigned long long highest = 0;
    while (!maps.empty()) {
        const size_t end = maps.find('\n');
        std::string_view line = maps.substr(0, end);
        maps = end == std::string_view::npos ? std::string_view{} : maps.substr(end + 1);
        const size_t dash = line.find('-');
        // The vsyscall page is skipped so that its high fixed address does not decide the address
        // space.
        if (dash == std::string_view::npos || line.find(kVsyscall) != std::string_view::npos) continue;
        unsigned long long to = 0;
        const char* first = line.data() + dash + 1;
        // Parsing in base 16 stops at the space before the permissions, so 'to' is the end
        // address.
        if (std::from_chars(first, line.data() + line.size(), to, 16).ec == std::errc{} && to > highest) highest = to;
    }
    return highest;
}

}  // namespace

std::optional<MemoryStatus> ParseMemInfo(std::string_view meminfo) {
    const auto fields = Fields(meminfo);
    MemoryStatus status;
    status.totalPhysical = Field(fields, "MemTotal");
    // An absent MemTotal reads as 0 and is refused, which also keeps the division below from
    // dividing by zero.
    if (!(status.totalPhysical > 0)) return std::nullopt;
    status.availablePhysical = fields.contains("MemAvailable")
                                   ? Field(fields, "MemAvailable")
                                   : Field(fields, "MemFree") + Field(fields, "Buffers") + Field(fields, "Cached");
    // Capping available at total keeps load within 0..100; example: 16 GiB total and 4 GiB
    // available give load 75.
    status.availablePhysical = std::min(status.availablePhysical, status.totalPhysical);
    status.load = std::floor(100 * (status.totalPhysical - status.availablePhysical) / status.totalPhysical);
    const double swapTotal = Field(fields, "SwapTotal");
    status.totalPageFile = status.totalPhysical + swapTotal;
    status.availablePageFile = status.availablePhysical + std::min(Field(fields, "SwapFree"), swapTotal);
    return status;
}

std::optional<double> AddressSpaceOf(unsigned long long highestEnd) {
    if (highestEnd == 0) return std::nullopt;
    // Example: an end of 0x7ffd12345000 lies just under 2^47, so log2 rounds up to 47 and the
    // result is 2^47; an end that is already a power of two stays as it is.
    return std::exp2(std::ceil(std::log2(static_cast<double>(highestEnd))));
}

std::optional<MemoryStatus> ReadMemoryStatus() {
    const std::optional<std::string> meminfo = ReadText("/proc/meminfo");
    std::optional<MemoryStatus> status = meminfo ? ParseMemInfo(*meminfo) : std::nullopt;
    const std::optional<std::string> own = ReadText("/proc/self/status");
    const std::optional<std::string> maps = ReadText("/proc/self/maps");
    if (!status || !own || !maps) return std::nullopt;
    rlimit limit{};
    std::optional<double> space;
    // A finite RLIMIT_AS is the address space the process may use; only without one do the
    // mappings decide it.
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        space = static_cast<double>(limit.rlim_cur);
    } else {
        space = AddressSpaceOf(HighestMappingEnd(*maps));
    }
    if (!space) return std::nullopt;
    status->totalVirtual = *space;
    // Fields has already turned VmSize from kB into bytes; the floor at 0 keeps a VmSize above the
    // total from giving a negative figure.
    status->availableVirtual = std::max(0.0, *space - Field(Fields(*own), "VmSize"));
    return status;
}

}  // namespace linework
