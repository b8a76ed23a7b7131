#pragma once

#include "KNExport.h"
#include <QRgb>
#include <cstdint>
#include <vector>

class QImage;

// Octree colour quantiser: at most maxColors leaves, colorBits levels below the root. When a new
// colour makes one leaf too many, the deepest level's reducible node whose children hold the fewest
// pixels (the earliest in its list on a tie, the list holding the newest node first) is merged.
class KN_INTERNAL COctreeQuantizer
{
public:
    explicit COctreeQuantizer(int colorBits = 8, int maxColors = 256);

    // One colour into the tree, count times (no reduction).
    void AddColor(uint8_t r, uint8_t g, uint8_t b, uint32_t count = 1);
    // One pixel: AddColor, then reduce while there are more leaves than allowed.
    void AddPixel(uint8_t r, uint8_t g, uint8_t b);
    // Every pixel of a 32-bit RGB image in the stored order of a bottom-up bitmap: last row first,
    // left to right.
    void ProcessImage(const QImage& rgb32);
    // Merges one reducible node; false when there is none.
    bool ReduceTree();
    int GetLeafCount() const { return m_nLeafCount; }
    // Numbers the leaves depth first, children in index order, and returns their mean colours.
    std::vector<QRgb> GetColorTable();
    // The palette index of a colour (after GetColorTable).
    int GetColorIndex(uint8_t r, uint8_t g, uint8_t b) const;

private:
    struct Node
    {
        bool leaf = false;
        uint64_t pixels = 0;
        uint64_t red = 0;
        uint64_t green = 0;
        uint64_t blue = 0;
        int paletteIndex = 0;
        int children[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
        int next = -1;
    };

    int NewNode(int level);
    void FreeNode(int index);
    int ChildIndex(uint8_t r, uint8_t g, uint8_t b, int level) const
    {
        const int shift = 7 - level;
        return (((r >> shift) & 1) << 2) | (((g >> shift) & 1) << 1) | ((b >> shift) & 1);
    }
    void Number(int node, std::vector<QRgb>& table);

    std::vector<Node> m_nodes;
    std::vector<int> m_free;
    int m_root;
    int m_nLeafCount = 0;
    int m_nMaxColors;
    int m_nColorBits;
    int m_reducible[9];
    // Recently seen colours: the leaf each reached (valid while no reduction has happened since) and
    // the palette index each got. Frames repeat few colours many times.
    struct CacheEntry
    {
        uint32_t color = 0;
        uint32_t generation = 0; // 0: empty
        int node = -1;
    };
    static constexpr int kCacheSize = 1024;
    static uint32_t CacheSlot(uint32_t color) { return (color * 2654435761u) >> 22; }
    std::vector<CacheEntry> m_leafCache;
    uint32_t m_leafGeneration = 1;
    mutable std::vector<CacheEntry> m_indexCache;
};
