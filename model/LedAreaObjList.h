#pragma once

#include "model/OwningPtrList.h"

class CLedAreaObj;

// The areas of a program; owns them. New ones are added at the head.
class CLedAreaObjList : public COwningPtrList<CLedAreaObj>
{
public:
    CLedAreaObjList() = default;
    ~CLedAreaObjList();

    // Element count, then every object from head to tail as an object reference;
    // loading accepts only areas of one of the kinds.
    void Serialize(CArchive& ar);
};
