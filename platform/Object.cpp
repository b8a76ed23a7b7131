/*
 * Defines the root class's descriptor and a Serialize that transfers nothing.
 */
#include "platform/Object.h"

const CRuntimeClass CObject::classCObject = {"CObject", 0xFFFF, nullptr, nullptr};

void CObject::Serialize(CArchive&)
{}
