#include "model/LedAreaObjList.h"

#include "model/LedAreaObj.h"

CLedAreaObjList::~CLedAreaObjList()
{
    DeleteAll();
}

void CLedAreaObjList::Serialize(CArchive& ar)
{
    SerializeItems(ar, RUNTIME_CLASS(CLedAreaObj));
}
