/*
 * Deletes and loads programs here, where CLedProgramObj is a complete type.
 */
#include "model/LedProgramObjList.h"

#include "model/LedProgramObj.h"

CLedProgramObjList::~CLedProgramObjList()
{
    DeleteAll();
}

void CLedProgramObjList::Serialize(CArchive& ar)
{
    SerializeItems(ar, RUNTIME_CLASS(CLedProgramObj));
}
