/*
 * Takes the text of /proc files apart and walks the parent links between processes, without
 * opening any file itself. ParseProcessStat turns one stat line into an entry, DescendantsNamed
 * searches a map of such entries keyed by process id, and OwnMemoryBytes adds up figures from one
 * process's status text. No state is kept between calls.
 */
#include "core/support/ProcessTable.h"

#include <charconv>
#include <set>

namespace wayfend {

namespace {

constexpr std::uint64_t kBytesPerKiB = 1024;

// Cuts the next blank-separated field off the front of the caller's view, so repeated calls walk
// along the line. An empty result means only blanks were left.
std::string_view NextField(std::string_view& text)
{
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        text = {};
        return {};
    }
    text.remove_prefix(start);
    const std::size_t end = text.find(' ');
    std::string_view field = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end);
    return field;
}

template <typename Number>
std::optional<Number> ParseNumber(std::string_view text)
{
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// The number of kB on the status line that begins with the key ("RssAnon:\t   1234 kB").
std::optional<std::uint64_t> StatusKiB(std::string_view status, std::string_view key)
{
    for (std::size_t at = 0; at < status.size();) {
        std::size_t end = status.find('\n', at);
        std::string_view line = status.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        // Moves on before the key is tested, so that the continue below cannot meet the same line
        // again.
        at = end == std::string_view::npos ? status.size() : end + 1;
        if (line.substr(0, key.size()) != key)
            continue;
        line.remove_prefix(key.size());
        const std::size_t digits = line.find_first_of("0123456789");
        if (digits == std::string_view::npos)
            return std::nullopt;
        line.remove_prefix(digits);
        return ParseNumber<std::uint64_t>(line.substr(0, line.find_first_not_of("0123456789")));
    }
    return std::nullopt;
}

}  // namespace

std::optional<ProcessEntry> ParseProcessStat(std::string_view statLine)
{
    // "PID (NAME) STATE PPID ...": the name ends at the last closing parenthesis.
    const std::size_t open = statLine.find('(');
    const std::size_t close = statLine.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return std::nullopt;
    std::string_view rest = statLine.substr(close + 1);
    // The order of the two NextField calls matters: "7 (a) b) S 1" leaves " S 1", so the state is
    // S and the parent 1.
    const std::string_view state = NextField(rest);
    const std::optional<int> parent = ParseNumber<int>(NextField(rest));
    if (state.empty() || !parent)
        return std::nullopt;
    return ProcessEntry{std::string(statLine.substr(open + 1, close - open - 1)), *parent};
}

std::vector<int> DescendantsNamed(const std::map<int, ProcessEntry>& table, int root, std::string_view namePrefix)
{
    // Turns the child-to-parent links round, so the walk finds a process's children without
    // scanning the whole table.
    std::multimap<int, int> children;
    for (const auto& [pid, entry] : table)
        children.emplace(entry.parent, pid);
    std::set<int> found;
    // The root counts as seen from the start, so a loop leading back to it cannot report it as its
    // own descendant.
    std::set<int> seen{root};
    std::vector<int> todo{root};
    while (!todo.empty()) {
        const int current = todo.back();
        todo.pop_back();
        auto [first, last] = children.equal_range(current);
        for (auto it = first; it != last; ++it) {
            const int child = it->second;
            if (!seen.insert(child).second)
                continue;  // a table read while processes came and went may hold a loop
            // Followed whatever its name is, so a match below a process of another name is still
            // found.
            todo.push_back(child);
            if (table.at(child).name.substr(0, namePrefix.size()) == namePrefix)
                found.insert(child);
        }
    }
    // The set is ordered, which gives the ascending ids.
    return {found.begin(), found.end()};
}

std::optional<std::uint64_t> OwnMemoryBytes(std::string_view statusText)
{
    const std::optional<std::uint64_t> anonymous = StatusKiB(statusText, "RssAnon:");
    const std::optional<std::uint64_t> shared = StatusKiB(statusText, "RssShmem:");
    // One missing figure counts as 0: 100 kB anonymous without a shared line give 102400 bytes.
    if (!anonymous && !shared)
        return std::nullopt;
    return (anonymous.value_or(0) + shared.value_or(0)) * kBytesPerKiB;
}

}  // namespace wayfend
