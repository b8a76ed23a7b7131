#include "model/ModelClasses.h"

#include "carddata/LedBitmapList.h"
#include "model/LedAreaObj.h"
#include "model/LedClockObj.h"
#include "model/LedDateObj.h"
#include "model/LedDymanicObj.h"
#include "model/LedFileItem.h"
#include "model/LedFileManageList.h"
#include "model/LedHumidityObj.h"
#include "model/LedNoiseObj.h"
#include "model/LedPicObj.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/LedTemperObj.h"
#include "model/LedTextObj.h"
#include "model/LedTimeObj.h"
#include "model/LedVideoObj.h"

#include <mutex>

void RegisterModelClasses()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (const CRuntimeClass* cls :
             {RUNTIME_CLASS(CLedAreaObj), RUNTIME_CLASS(CLedTextObj), RUNTIME_CLASS(CLedPicObj),
              RUNTIME_CLASS(CLedVideoObj), RUNTIME_CLASS(CLedClockObj), RUNTIME_CLASS(CLedDateObj),
              RUNTIME_CLASS(CLedTimeObj), RUNTIME_CLASS(CLedTemperObj), RUNTIME_CLASS(CLedHumidityObj),
              RUNTIME_CLASS(CLedNoiseObj), RUNTIME_CLASS(CLedDymanicObj), RUNTIME_CLASS(CLedBitmapList),
              RUNTIME_CLASS(CLedFileItem), RUNTIME_CLASS(CLedFileManageList), RUNTIME_CLASS(CLedProgramObj),
              RUNTIME_CLASS(CLedScreenObj)})
            ClassRegistry::Register(cls);
    });
}
