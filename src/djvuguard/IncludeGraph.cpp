/*
 * Walks the include graph depth first with a stack of frames, one for each component on the
 * current chain. Every component entered is kept in m_nodes: one not yet done is on the chain, so
 * reaching it again is a circle. A done one holds its measure, which later checks reuse without
 * reading it again.
 */
#include "djvuguard/IncludeGraph.h"

#include <algorithm>
#include <limits>

#include "djvuguard/DocumentEnvelope.h"

namespace {

// Stops at the maximum instead of wrapping, so a huge path count still exceeds kMaxIncludePaths.
uint64_t SaturatedSum(uint64_t a, uint64_t b) {
    return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max() : a + b;
}

}  // namespace

IncludeGraph::Verdict IncludeGraph::Check(const std::string& start, const Reader& read) {
    struct Frame {
        std::string key;
        std::vector<std::string> next;
        size_t done = 0;
        Measure measure;
    };
    std::vector<Frame> path;
    // A component left open by a refusal would read as a circle to a later check.
    auto refuse = [&](Verdict verdict) {
        for (const Frame& frame : path) m_nodes.erase(frame.key);
        return verdict;
    };
    auto enter = [&](const std::string& key) -> std::optional<Verdict> {
        // The chain from the start to it already has path.size() include chunks.
        if (path.size() > static_cast<size_t>(envelope::kMaxIncludeDepth)) return Verdict::TooDeep;
        std::optional<std::vector<std::string>> next = read(key);
        if (!next) return Verdict::Unreadable;
        // Marked open before its frame is pushed, so an include that leads back to it while it is
        // on the chain is found as a circle.
        m_nodes[key] = Node{};
        path.push_back(Frame{key, std::move(*next), 0, Measure{}});
        return std::nullopt;
    };
    auto addBelow = [](Frame& frame, const Measure& child) {
        // A child of depth 2 makes this frame's depth at least 3. Starting from 1 for itself, a
        // component that includes two leaves of 1 path each has 1 + 1 + 1 = 3 paths.
        frame.measure.depth = std::max(frame.measure.depth, child.depth + 1);
        frame.measure.paths = SaturatedSum(frame.measure.paths, child.paths);
    };

    const auto known = m_nodes.find(start);
    if (known != m_nodes.end() && known->second.done) return Verdict::Inside;
    if (const std::optional<Verdict> refused = enter(start)) return refuse(*refused);
    while (!path.empty()) {
        Frame& frame = path.back();
        if (frame.done == frame.next.size()) {
            // Tested only once every include of the component is measured, since depth and paths
            // depend on all of them.
            if (frame.measure.depth > envelope::kMaxIncludeDepth) return refuse(Verdict::TooDeep);
            if (frame.measure.paths > envelope::kMaxIncludePaths) return refuse(Verdict::TooManyPaths);
            const Measure measure = frame.measure;
            m_nodes[frame.key] = Node{true, measure};
            path.pop_back();
            if (!path.empty()) addBelow(path.back(), measure);
            continue;
        }
        const std::string next = frame.next[frame.done++];
        const auto seen = m_nodes.find(next);
        if (seen == m_nodes.end()) {
            if (const std::optional<Verdict> refused = enter(next)) return refuse(*refused);
        } else if (!seen->second.done) {
            return refuse(Verdict::Circle);
        } else {
            // A component already measured through another path is not walked again; its measure
            // is simply added.
            addBelow(frame, seen->second.measure);
        }
    }
    return Verdict::Inside;
}

std::optional<IncludeGraph::Measure> IncludeGraph::MeasureOf(const std::string& key) const {
    const auto node = m_nodes.find(key);
    if (node == m_nodes.end() || !node->second.done) return std::nullopt;
    return node->second.measure;
}
