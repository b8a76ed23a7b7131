/*
 * Deletes the owned screens on destruction and passes their class to the shared item
 * serialization.
 */
#include "model/LedScreenObjList.h"

#include "model/LedScreenObj.h"

CLedScreenObjList::~CLedScreenObjList()
{
    DeleteAll();
}

void CLedScreenObjList::Serialize(CArchive& ar)
{
    SerializeItems(ar, RUNTIME_CLASS(CLedScreenObj));
}
