#pragma once
// The levels of a pre-order list in which every record carries its number of
// direct children: under which parent, and how deep, the next record goes.
// Counts that do not fit the list are harmless: open levels stay short, and
// surplus records rise to the level above and in the end to the top.

#include <tuple>
#include <vector>

template <typename Parent>
class PreorderLevels {
public:
    explicit PreorderLevels(Parent top) : m_parent(top) {}

    Parent parent() const { return m_parent; }
    // The depth of the next record in the tree, 1 for the top level. A level
    // that is complete is left at once, so the open levels can be fewer.
    size_t depth() const { return m_depth; }

    // The record just placed under parent(), claiming nChild children: a
    // level whose records are all there hands back to the level above, then
    // a record with children becomes the parent of the records it claims.
    void Placed(Parent placed, int nChild) {
        const size_t placedDepth = m_depth;
        if (!m_open.empty() && --m_remaining == 0) {
            std::tie(m_parent, m_remaining, m_depth) = m_open.back();
            m_open.pop_back();
        }
        if (nChild > 0) {
            m_open.emplace_back(m_parent, m_remaining, m_depth);
            m_parent = placed;
            m_remaining = nChild;
            m_depth = placedDepth + 1;
        }
    }

private:
    // The parent above, the records it still expects, the depth of its children.
    std::vector<std::tuple<Parent, int, size_t>> m_open;
    Parent m_parent;
    int m_remaining = 0;
    size_t m_depth = 1;
};
