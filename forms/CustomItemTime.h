#pragma once

#include "model/PropertyGridItem.h"

// A date-time item with a picker. The value text uses `valueFormat` (%H:%M ...; empty: the
// locale's form), the picker `pickerFormat` ("HH:mm"; empty: "yyyy-M-d HH:mm:ss"). An invalid
// value shows as empty and stays invalid until the user picks a time.
class CCustomItemTime : public CPropertyGridItem
{
public:
    CCustomItemTime(int captionId, const COleDateTime* value, COleDateTime* bound, const QString& valueFormat,
                    const QString& pickerFormat);
};
