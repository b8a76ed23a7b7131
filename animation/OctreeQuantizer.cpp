/*
 * Reduces the colours of an image to a limited palette by sorting them into a tree that branches
 * on one bit of red, green and blue per level. Pixels add to the sums of the leaf they reach, and
 * nodes are merged into leaves whenever there are too many. Once all pixels are in, GetColorTable
 * must run before GetColorIndex, as it gives the leaves their palette numbers. Nodes refer to each
 * other by index into m_nodes, so they survive its growth.
 */
#include "OctreeQuantizer.h"

#include <QImage>
#include <algorithm>

COctreeQuantizer::COctreeQuantizer(int colorBits, int maxColors)
    : m_nMaxColors(std::max(1, maxColors)), m_nColorBits(std::clamp(colorBits, 1, 8))
{
    std::fill(std::begin(m_reducible), std::end(m_reducible), -1);
    m_nodes.reserve(64);
    m_leafCache.resize(kCacheSize);
    // colorBits is at least 1, so the root starts as a reducible node at level 0, not as a leaf.
    m_root = NewNode(0);
}

int COctreeQuantizer::NewNode(int level)
{
    int index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
        m_nodes[size_t(index)] = Node();
    } else {
        index = int(m_nodes.size());
        m_nodes.emplace_back();
    }
    Node& node = m_nodes[size_t(index)];
    if (level == m_nColorBits) {
        node.leaf = true;
        ++m_nLeafCount;
    } else {
        // Only inner nodes enter a level's list; ReduceTree relies on finding no leaf there.
        node.next = m_reducible[level];
        m_reducible[level] = index;
    }
    return index;
}

void COctreeQuantizer::FreeNode(int index)
{
    m_free.push_back(index);
}

void COctreeQuantizer::AddColor(uint8_t r, uint8_t g, uint8_t b, uint32_t count)
{
    const uint32_t key = (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
    CacheEntry& cached = m_leafCache[CacheSlot(key)];
    int node;
    // The generation test also tells an empty slot (0) from black, whose key is 0 as well.
    if (cached.generation == m_leafGeneration && cached.color == key) {
        node = cached.node;
    } else {
        node = m_root;
        // Stops at full depth or earlier at a merged node, which then takes in every colour below
        // it.
        for (int level = 0; !m_nodes[size_t(node)].leaf; ++level) {
            const int c = ChildIndex(r, g, b, level);
            int child = m_nodes[size_t(node)].children[c];
            if (child < 0) {
                child = NewNode(level + 1); // may move m_nodes
                m_nodes[size_t(node)].children[c] = child;
            }
            node = child;
        }
        cached = {key, m_leafGeneration, node};
    }
    Node& leaf = m_nodes[size_t(node)];
    leaf.pixels += count;
    leaf.red += uint64_t(r) * count;
    leaf.green += uint64_t(g) * count;
    leaf.blue += uint64_t(b) * count;
}

void COctreeQuantizer::AddPixel(uint8_t r, uint8_t g, uint8_t b)
{
    AddColor(r, g, b);
    // One merge may not be enough: a node with a single child becomes one leaf in place of
    // another, and the count stays the same.
    while (m_nLeafCount > m_nMaxColors) {
        if (!ReduceTree())
            break;
    }
}

bool COctreeQuantizer::ReduceTree()
{
    // In the deepest level with a reducible node, all children are leaves, since an inner child
    // would be listed one level further down. Their pixel counts are therefore complete totals.
    int level = m_nColorBits - 1;
    while (level > 0 && m_reducible[level] < 0)
        --level;
    if (m_reducible[level] < 0)
        return false;

    // The node whose children hold the fewest pixels; an earlier one keeps a tie.
    int best = -1;
    int bestPrev = -1;
    uint64_t bestPixels = 0;
    for (int prev = -1, n = m_reducible[level]; n >= 0; prev = n, n = m_nodes[size_t(n)].next) {
        uint64_t total = 0;
        for (int c : m_nodes[size_t(n)].children) {
            if (c >= 0)
                total += m_nodes[size_t(c)].pixels;
        }
        if (best < 0 || total < bestPixels) {
            best = n;
            bestPrev = prev;
            bestPixels = total;
        }
    }
    Node& node = m_nodes[size_t(best)];
    // Unlinked before it turns into a leaf, so that it cannot be picked again.
    if (bestPrev < 0)
        m_reducible[level] = node.next;
    else
        m_nodes[size_t(bestPrev)].next = node.next;
    node.next = -1;

    int children = 0;
    for (int& c : node.children) {
        if (c < 0)
            continue;
        const Node& child = m_nodes[size_t(c)];
        node.pixels += child.pixels;
        node.red += child.red;
        node.green += child.green;
        node.blue += child.blue;
        // Freeing only records the index for reuse, so the sums must be taken over before NewNode
        // can reset the slot.
        FreeNode(c);
        c = -1;
        ++children;
    }
    node.leaf = true;
    // The children go and their parent becomes a leaf: three children lower the count by two.
    m_nLeafCount -= children - 1;
    ++m_leafGeneration; // cached leaves may be gone
    return true;
}

void COctreeQuantizer::ProcessImage(const QImage& rgb32)
{
    const int width = rgb32.width();
    for (int y = rgb32.height() - 1; y >= 0; --y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb32.constScanLine(y));
        for (int x = 0; x < width;) {
            // A run of one colour adds no leaf after its first pixel, so it goes in at once.
            const QRgb c = line[x] & 0xFFFFFF;
            int end = x + 1;
            while (end < width && (line[end] & 0xFFFFFF) == c)
                ++end;
            AddPixel(uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c)));
            // A run of 5 pixels adds 1 above and 4 here. If the first caused a merge, this walk
            // ends at the merged leaf.
            if (end - x > 1)
                AddColor(uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c)), uint32_t(end - x - 1));
            x = end;
        }
    }
}

void COctreeQuantizer::Number(int index, std::vector<QRgb>& table)
{
    Node& node = m_nodes[size_t(index)];
    if (node.leaf) {
        node.paletteIndex = int(table.size());
        // Avoids a division by zero for a leaf added with count 0. The mean rounds down: reds 10
        // and 13 give 11.
        const uint64_t n = std::max<uint64_t>(node.pixels, 1);
        table.push_back(qRgb(int(node.red / n), int(node.green / n), int(node.blue / n)));
        return;
    }
    for (int c : node.children) {
        if (c >= 0)
            Number(c, table);
    }
}

std::vector<QRgb> COctreeQuantizer::GetColorTable()
{
    std::vector<QRgb> table;
    table.reserve(size_t(m_nLeafCount));
    Number(m_root, table);
    // Indices cached under an earlier numbering no longer hold.
    m_indexCache.assign(kCacheSize, CacheEntry());
    return table;
}

int COctreeQuantizer::GetColorIndex(uint8_t r, uint8_t g, uint8_t b) const
{
    const uint32_t key = (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
    // Written even though the method is const, so calls on one object must not overlap between
    // threads.
    if (m_indexCache.empty())
        m_indexCache.assign(kCacheSize, CacheEntry());
    CacheEntry& cached = m_indexCache[CacheSlot(key)];
    if (cached.generation != 0 && cached.color == key)
        return cached.node;
    int node = m_root;
    for (int level = 0; !m_nodes[size_t(node)].leaf; ++level) {
        const int child = m_nodes[size_t(node)].children[ChildIndex(r, g, b, level)];
        if (child < 0)
            return 0; // a colour that was never added
        node = child;
    }
    // In this cache node holds a palette index, not a tree index, and generation 1 merely marks
    // the slot as filled.
    cached = {key, 1, m_nodes[size_t(node)].paletteIndex};
    return cached.node;
}
