#pragma once

#include "model/OwningPtrList.h"

class CLedScreenObj;

// The screens of the project; owns them. New ones are added at the head.
class CLedScreenObjList : public COwningPtrList<CLedScreenObj>
{
public:
    CLedScreenObjList() = default;
    ~CLedScreenObjList();

    // Element count, then every object from head to tail as an object reference;
    // loading accepts only objects of kind CLedScreenObj.
    void Serialize(CArchive& ar);
};
