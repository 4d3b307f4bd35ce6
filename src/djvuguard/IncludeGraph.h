#pragma once
// The arithmetic of a document's include chunks, apart from reading them:
// components are keys, each includes others in the order of its chunks.
// From one page, the longest chain of includes and the count of include
// paths are computed over the graph, each component once, never by
// walking the paths; a circle is found as the library would enter it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class IncludeGraph {
public:
    // What the component of that key includes, one key per include chunk;
    // nothing when it cannot be answered for.
    using Reader = std::function<std::optional<std::vector<std::string>>(const std::string& key)>;

    enum class Verdict { Inside, Unreadable, Circle, TooDeep, TooManyPaths };

    struct Measure {
        int depth = 0;       // include chunks on the longest chain below it
        uint64_t paths = 1;  // include paths from it, itself counted
    };

    // Reads every component reached from `start` not yet measured, with a
    // stack of its own, and decides against the envelope's include bounds.
    // Components measured for an earlier start are not read again.
    Verdict Check(const std::string& start, const Reader& read);

    // The measure of a component once a Check through it came out inside.
    std::optional<Measure> MeasureOf(const std::string& key) const;

private:
    struct Node {
        bool done = false;
        Measure measure;
    };
    std::unordered_map<std::string, Node> m_nodes;
};
