#include "model/LedAreaObjList.h"

#include "model/LedAreaObj.h"

CLedAreaObjList::~CLedAreaObjList()
{
    DeleteAll();
}

void CLedAreaObjList::Serialize(CArchive& ar)
{
    SerializeItems(ar, RUNTIME_CLASS(CLedAreaObj));
    if (ar.IsStoring())
        return;
    // Every area of a document is of one of the kinds; a bare base-class area is not.
    for (const CLedAreaObj* area : *this) {
        if (area->GetRuntimeClass() == RUNTIME_CLASS(CLedAreaObj))
            throw CArchiveException(CArchiveException::badClass,
                                    QStringLiteral("an area without a kind in a program"));
    }
}
