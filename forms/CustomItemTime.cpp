/*
 * Builds a date-time item from two formats, a bound variable and an optional start value.
 */
#include "forms/CustomItemTime.h"

#include "platform/StringTable.h"

CCustomItemTime::CCustomItemTime(int captionId, const COleDateTime* value, COleDateTime* bound,
                                 const QString& valueFormat, const QString& pickerFormat)
    : CPropertyGridItem(kindDateTime, captionId, LoadStr(captionId))
{
    SetDateTimeFormat(valueFormat,
                      pickerFormat.isEmpty() ? QStringLiteral("yyyy-M-d HH:mm:ss") : pickerFormat);
    BindDateTime(bound);
    // A null `value` keeps what the item holds after binding.
    if (value && !(GetDateTimeValue() == *value))
        SetDateTimeValue(*value);
}
