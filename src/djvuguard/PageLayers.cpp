/*
 * Stores each component's declared pictures and includes in a map by key; both page queries walk
 * the include graph through Reach and test each component it lists.
 */
#include "djvuguard/PageLayers.h"

#include <unordered_set>

void PageLayers::Add(const std::string& key, const ComponentPictures& pictures,
                     const std::vector<std::string>& includes) {
    // Adding a key a second time replaces its earlier entry.
    m_components[key] = Component{pictures, includes};
}

std::vector<std::string> PageLayers::Reach(const std::string& key) const {
    // Breadth-first, with reach itself as the queue. Seen keeps cycles and repeated includes from
    // listing a key twice: if A includes B, and B includes A and C, Reach(A) is A, B, C.
    std::vector<std::string> reach{key};
    std::unordered_set<std::string> seen{key};
    for (size_t next = 0; next < reach.size(); ++next) {
        const auto found = m_components.find(reach[next]);
        // A key that was never added stays in the result but adds no includes.
        if (found == m_components.end()) continue;
        for (const std::string& included : found->second.includes)
            if (seen.insert(included).second) reach.push_back(included);
    }
    return reach;
}

bool PageLayers::LayersFitPage(const std::string& key) const {
    const auto page = m_components.find(key);
    if (page == m_components.end() || !page->second.pictures.page) return true;
    const DeclaredSize size = *page->second.pictures.page;
    for (const std::string& reached : Reach(key)) {
        const auto found = m_components.find(reached);
        if (found == m_components.end()) continue;
        const DeclaredSize layer = found->second.pictures.largestLayer;
        // A layer larger than the page in either dimension fails; equal sizes fit.
        if (layer.width > size.width || layer.height > size.height) return false;
    }
    return true;
}

bool PageLayers::ReachesJpeg(const std::string& key) const {
    for (const std::string& reached : Reach(key)) {
        const auto found = m_components.find(reached);
        if (found != m_components.end() && found->second.pictures.holdsJpeg) return true;
    }
    return false;
}
