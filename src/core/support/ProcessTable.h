// What the program reads of the system's process table (/proc) to hold its web processes to
// their memory limit: each process's name and parent, the program's own descendants of a name,
// and the memory a process has taken for itself.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wayfend {

struct ProcessEntry {
    std::string name;  // the kernel's short name of the program (at most 15 characters)
    int parent = 0;
};

// The name and parent of a process from its /proc/PID/stat line; nothing for a line that is not
// one. The name stands in parentheses and may itself hold blanks and parentheses.
std::optional<ProcessEntry> ParseProcessStat(std::string_view statLine);

// The processes below `root` (children, their children and so on) whose name begins with the
// prefix, by their ids in ascending order.
std::vector<int> DescendantsNamed(const std::map<int, ProcessEntry>& table, int root, std::string_view namePrefix);

// The memory a process has taken for itself, in bytes, from its /proc/PID/status text: its
// resident anonymous and shared-memory pages (RssAnon and RssShmem), not the program files and
// libraries it maps, which other processes share. Nothing when the text names neither.
std::optional<std::uint64_t> OwnMemoryBytes(std::string_view statusText);

}  // namespace wayfend
