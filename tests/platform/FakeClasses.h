#pragma once

#include "platform/Archive.h"
#include "platform/Object.h"

#include <memory>
#include <vector>

// Small persistent classes for archive tests. Every instance is counted so a test can
// see that a failed load left nothing behind.
class CFakeLeaf : public CObject
{
    KORV_DECLARE_RUNTIME(CFakeLeaf)
public:
    CFakeLeaf() { ++s_live; }
    explicit CFakeLeaf(int32_t v) : value(v) { ++s_live; }
    ~CFakeLeaf() override { --s_live; }
    void Serialize(CArchive& ar) override;

    int32_t value = 0;
    static int s_live;
};

// Owns its children (any kind), and keeps a non-owning link to a leaf.
class CFakeNode : public CObject
{
    KORV_DECLARE_RUNTIME(CFakeNode)
public:
    CFakeNode() { ++CFakeLeaf::s_live; }
    ~CFakeNode() override { --CFakeLeaf::s_live; }
    void Serialize(CArchive& ar) override;

    QString name;
    std::vector<std::unique_ptr<CObject>> children;
    CFakeLeaf* link = nullptr;
};
