/*
 * Stores and loads the fake objects; each loading branch must read the fields in the order the
 * storing branch wrote them.
 */
#include "FakeClasses.h"

int CFakeLeaf::s_live = 0;

KORV_IMPLEMENT_SERIAL(CFakeLeaf, CObject, 0)
KORV_IMPLEMENT_SERIAL(CFakeNode, CObject, 0)

void CFakeLeaf::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

void CFakeNode::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << name;
        ar.WriteCount(uint32_t(children.size()));
        for (const auto& c : children)
            ar.WriteObject(c.get());
        ar.WriteObject(link);
    } else {
        ar >> name;
        uint32_t n = ar.ReadCount();
        // Children are appended, so loading expects a node that has none yet.
        for (uint32_t i = 0; i < n; ++i)
            children.emplace_back(ar.ReadOwnedObject(RUNTIME_CLASS(CObject)));
        link = ar.ReadObjectAs<CFakeLeaf>();
    }
}
