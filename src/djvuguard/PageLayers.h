#pragma once
// What the components of a document declare of their pictures, with what
// each includes, kept across the pages checked: the questions that span a
// page and what it includes. The library decodes every layer of a page and
// of the components it includes as it decodes the page, but its renderer
// shows a layer only at the page's size divided by 1 to 12 (rounded up),
// and a mask only at the page's size: a layer wider or taller than its page
// is decoded for nothing, whole for a JPEG.

#include <string>
#include <unordered_map>
#include <vector>

#include "djvuguard/ChunksInside.h"

class PageLayers {
public:
    // The component of that key, and the keys of what it includes.
    void Add(const std::string& key, const ComponentPictures& pictures, const std::vector<std::string>& includes);

    // The component of that key and every one it reaches, each once, itself
    // first; those never added (the library finds no bytes for them) too.
    std::vector<std::string> Reach(const std::string& key) const;
    // Whether no layer of the page at `key` or of what it reaches is wider
    // or taller than the page its page information declares; true when it
    // declares none.
    bool LayersFitPage(const std::string& key) const;
    // Whether the decoding of the component at `key` runs libjpeg: it, or
    // one that it reaches, holds a JPEG layer.
    bool ReachesJpeg(const std::string& key) const;

private:
    struct Component {
        ComponentPictures pictures;
        std::vector<std::string> includes;
    };
    std::unordered_map<std::string, Component> m_components;
};
