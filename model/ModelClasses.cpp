/*
 * Fills the class registry, taking the area classes from the area kind table and the remaining
 * ones from a fixed list.
 */
#include "model/ModelClasses.h"

#include "carddata/LedBitmapList.h"
#include "model/AreaKindTable.h"
#include "model/LedAreaObj.h"
#include "model/LedFileItem.h"
#include "model/LedFileManageList.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"

#include <mutex>

void RegisterModelClasses()
{
    // call_once lets later calls return without registering again, and a concurrent caller waits
    // until the first has finished.
    static std::once_flag once;
    std::call_once(once, [] {
        ClassRegistry::Register(RUNTIME_CLASS(CLedAreaObj));
        for (const AreaKind& kind : AreaKindTable())
            ClassRegistry::Register(kind.runtimeClass);
        for (const CRuntimeClass* cls :
             {RUNTIME_CLASS(CLedBitmapList), RUNTIME_CLASS(CLedFileItem), RUNTIME_CLASS(CLedFileManageList),
              RUNTIME_CLASS(CLedProgramObj), RUNTIME_CLASS(CLedScreenObj)})
            ClassRegistry::Register(cls);
    });
}
