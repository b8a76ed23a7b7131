#pragma once

#include "model/OwningPtrList.h"

class CLedProgramObj;

// The programs of a screen; owns them. New ones are added at the head.
class CLedProgramObjList : public COwningPtrList<CLedProgramObj>
{
public:
    CLedProgramObjList() = default;
    ~CLedProgramObjList();

    // Element count, then every object from head to tail as an object reference;
    // loading accepts only objects of kind CLedProgramObj.
    void Serialize(CArchive& ar);
};
