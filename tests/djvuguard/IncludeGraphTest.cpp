// The include graph's decisions on generated graphs: chains, ladders,
// fan-outs, circles and random ones, each against a count of its own made
// forward from the page (longest chains by relaxation, paths by adding
// along a topological order), with no documents at all.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "djvuguard/DocumentEnvelope.h"
#include "djvuguard/IncludeGraph.h"

namespace {

// Component i includes each of edges[i], one include chunk each; 0 is the page.
using Edges = std::vector<std::vector<int>>;

std::string Key(int i) { return "c" + std::to_string(i); }

struct Count {
    bool circle = false;
    int depth = 0;
    uint64_t paths = 0;  // saturated far above the bound
};

// Over the components reached from 0 only.
Count CountForward(const Edges& edges) {
    const int n = static_cast<int>(edges.size());
    std::vector<bool> reached(n, false);
    std::vector<int> stack{0};
    reached[0] = true;
    while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        for (int next : edges[at])
            if (!reached[next]) {
                reached[next] = true;
                stack.push_back(next);
            }
    }
    // Kahn's order over the reached part; what is left over lies on a circle.
    std::vector<int> incoming(n, 0);
    for (int i = 0; i < n; ++i)
        if (reached[i])
            for (int next : edges[i]) ++incoming[next];
    std::vector<int> order;
    for (int i = 0; i < n; ++i)
        if (reached[i] && incoming[i] == 0) order.push_back(i);
    for (size_t k = 0; k < order.size(); ++k)
        for (int next : edges[order[k]])
            if (--incoming[next] == 0) order.push_back(next);
    Count count;
    if (static_cast<int>(order.size()) != static_cast<int>(std::count(reached.begin(), reached.end(), true))) {
        count.circle = true;
        return count;
    }
    // Paths from 0 to each component, added along the order; longest chain by relaxation.
    std::vector<uint64_t> pathsTo(n, 0);
    std::vector<int> chainTo(n, 0);
    pathsTo[0] = 1;
    constexpr uint64_t kCap = uint64_t{1} << 40;
    for (int at : order)
        for (int next : edges[at]) {
            pathsTo[next] = std::min(kCap, pathsTo[next] + pathsTo[at]);
            chainTo[next] = std::max(chainTo[next], chainTo[at] + 1);
        }
    for (int i = 0; i < n; ++i)
        if (reached[i]) {
            count.paths = std::min(kCap, count.paths + pathsTo[i]);
            count.depth = std::max(count.depth, chainTo[i]);
        }
    return count;
}

Edges Chain(int length) {
    Edges edges(length + 1);
    for (int i = 0; i < length; ++i) edges[i] = {i + 1};
    return edges;
}

// Each includes the next two: paths grow as Fibonacci numbers.
Edges Ladder(int length) {
    Edges edges(length + 2);
    for (int i = 0; i < length; ++i) edges[i] = {i + 1, i + 2};
    return edges;
}

// The page includes `width` components, each `repeat` times, each of which includes a shared one.
Edges FanOut(int width, int repeat) {
    Edges edges(width + 2);
    for (int i = 1; i <= width; ++i) {
        for (int r = 0; r < repeat; ++r) edges[0].push_back(i);
        edges[i] = {width + 1};
    }
    return edges;
}

Edges WithCircle(Edges edges, int from, int to) {
    edges[from].push_back(to);
    return edges;
}

// A random graph of n components: each includes one or two of the next few
// (`reach` ahead), the second with a chance of one in `branching`; with
// `backwards`, also an earlier one with a chance of one in 8.
Edges Random(std::mt19937& random, int n, int reach, int branching, bool backwards) {
    Edges edges(n);
    for (int i = 0; i + 1 < n; ++i) {
        const int outs = 1 + (random() % branching == 0 ? 1 : 0);
        for (int k = 0; k < outs; ++k) edges[i].push_back(std::min(n - 1, i + 1 + static_cast<int>(random() % reach)));
        if (backwards && random() % 8 == 0) edges[i].push_back(static_cast<int>(random() % (i + 1)));
    }
    return edges;
}

IncludeGraph::Verdict ExpectDecidedAsCounted(const Edges& edges, const std::string& what) {
    const Count count = CountForward(edges);
    IncludeGraph graph;
    int reads = 0;
    std::map<std::string, int> index;
    for (int i = 0; i < static_cast<int>(edges.size()); ++i) index[Key(i)] = i;
    const IncludeGraph::Verdict verdict = graph.Check(Key(0), [&](const std::string& key) {
        ++reads;
        std::vector<std::string> keys;
        for (int next : edges[index.at(key)]) keys.push_back(Key(next));
        return std::optional<std::vector<std::string>>(keys);
    });
    // Through a circle, chains and paths have no end.
    const bool tooDeep = count.circle || count.depth > envelope::kMaxIncludeDepth;
    const bool tooMany = count.circle || count.paths > envelope::kMaxIncludePaths;
    SCOPED_TRACE(what + ": circle " + std::to_string(count.circle) + ", depth " + std::to_string(count.depth) +
                 ", paths " + std::to_string(count.paths));
    // Each component is read at most once, however many paths reach it.
    EXPECT_LE(reads, static_cast<int>(edges.size()));
    if (!tooDeep && !tooMany) {
        EXPECT_EQ(verdict, IncludeGraph::Verdict::Inside);
        const std::optional<IncludeGraph::Measure> measure = graph.MeasureOf(Key(0));
        EXPECT_TRUE(measure);
        if (measure) {
            EXPECT_EQ(measure->depth, count.depth);
            EXPECT_EQ(measure->paths, count.paths);
        }
        return verdict;
    }
    // A graph outside on more than one count may be refused for whichever is met first.
    EXPECT_TRUE((count.circle && verdict == IncludeGraph::Verdict::Circle) ||
                (tooDeep && verdict == IncludeGraph::Verdict::TooDeep) ||
                (tooMany && verdict == IncludeGraph::Verdict::TooManyPaths))
        << "verdict " << static_cast<int>(verdict);
    // The refusal stands when asked again.
    EXPECT_NE(graph.Check(Key(0), [](const std::string&) { return std::optional<std::vector<std::string>>(); }),
              IncludeGraph::Verdict::Inside);
    return verdict;
}

}  // namespace

TEST(IncludeGraph, ShapedGraphsAreDecidedByTheirDepthAndPaths) {
    const int depth = envelope::kMaxIncludeDepth;
    for (int length : {0, 1, depth - 1, depth, depth + 1, 2 * depth, 5000})
        ExpectDecidedAsCounted(Chain(length), "a chain of " + std::to_string(length));
    for (int length = 1; length <= 64; ++length) ExpectDecidedAsCounted(Ladder(length), "a ladder of " + std::to_string(length));
    for (int width : {1, 2, 127, 128, 254, 255, 10000})
        for (int repeat : {1, 2})
            ExpectDecidedAsCounted(FanOut(width, repeat),
                                   "a fan-out of " + std::to_string(width) + " times " + std::to_string(repeat));
    ExpectDecidedAsCounted(FanOut(1, 100000), "one component included 100,000 times");
    ExpectDecidedAsCounted(WithCircle(Chain(10), 10, 0), "a chain back to the page");
    ExpectDecidedAsCounted(WithCircle(Chain(10), 5, 5), "a component including itself");
    ExpectDecidedAsCounted(WithCircle(Ladder(20), 21, 3), "a ladder back to its middle");
    ExpectDecidedAsCounted(WithCircle(Chain(5000), 5000, 4000), "a long chain with a circle at its end");
}

TEST(IncludeGraph, RandomGraphsAreDecidedByTheirDepthAndPaths) {
    std::mt19937 random(20240611);
    std::map<IncludeGraph::Verdict, int> verdicts;
    for (int run = 0; run < 400; ++run) {
        // Long thin ones, short bushy ones, and either with circles.
        const bool thin = run % 2 == 0;
        const int n = thin ? 2 + static_cast<int>(random() % 40) : 2 + static_cast<int>(random() % 30);
        ++verdicts[ExpectDecidedAsCounted(Random(random, n, thin ? 2 : 3, thin ? 8 : 1, run % 4 == 3),
                                          "random graph " + std::to_string(run) + " of " + std::to_string(n))];
    }
    // The generated graphs reach every decision, each many times.
    for (IncludeGraph::Verdict verdict : {IncludeGraph::Verdict::Inside, IncludeGraph::Verdict::Circle,
                                          IncludeGraph::Verdict::TooDeep, IncludeGraph::Verdict::TooManyPaths})
        EXPECT_GE(verdicts[verdict], 20) << static_cast<int>(verdict);
}

// Across the pages of one document: what an earlier page measured is not read again.
TEST(IncludeGraph, ComponentsMeasuredForOnePageAreNotReadForTheNext) {
    const Edges edges = {{2}, {2}, {3}, {}};
    IncludeGraph graph;
    std::vector<std::string> read;
    const IncludeGraph::Reader reader = [&](const std::string& key) {
        read.push_back(key);
        std::vector<std::string> keys;
        for (int next : edges[std::stoi(key.substr(1))]) keys.push_back(Key(next));
        return std::optional<std::vector<std::string>>(keys);
    };
    EXPECT_EQ(graph.Check(Key(0), reader), IncludeGraph::Verdict::Inside);
    EXPECT_EQ(graph.Check(Key(1), reader), IncludeGraph::Verdict::Inside);
    EXPECT_EQ(read, (std::vector<std::string>{"c0", "c2", "c3", "c1"}));
    EXPECT_EQ(graph.MeasureOf(Key(1))->paths, 3u);
    EXPECT_EQ(graph.MeasureOf(Key(1))->depth, 2);
    // A component that cannot be read refuses the page that reaches it.
    IncludeGraph unreadable;
    EXPECT_EQ(unreadable.Check(Key(0), [](const std::string&) { return std::optional<std::vector<std::string>>(); }),
              IncludeGraph::Verdict::Unreadable);
}
