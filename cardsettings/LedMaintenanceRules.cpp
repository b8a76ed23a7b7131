/*
 * Decides, from values alone, whether power timers and a deadline are acceptable and how a
 * firmware update has to proceed. Times are reduced to minutes of the day, where -1 marks an
 * invalid one; InvalidPowerGroup should run before FindPowerConflict, which passes over pairs with
 * such a time.
 */
#include "cardsettings/LedMaintenanceRules.h"

#include "model/LedScreenObj.h"
#include "platform/OleDateTime.h"

#include <algorithm>
#include <utility>

int CLedMaintenanceRules::MinuteOfDay(const COleDateTime& dt)
{
    if (dt.m_status != COleDateTime::valid)
        return -1;
    // 07:30 gives 7 * 60 + 30 = 450; seconds are dropped.
    return dt.GetHour() * 60 + dt.GetMinute();
}

int CLedMaintenanceRules::InvalidPowerGroup(const tagPowerTimer (&timers)[3])
{
    for (int i = 0; i < 3; ++i) {
        // A group that is switched off may hold invalid times without being reported.
        if (timers[i].bEnabled && (MinuteOfDay(timers[i].dtOn) < 0 || MinuteOfDay(timers[i].dtOff) < 0))
            return i;
    }
    return -1;
}

bool CLedMaintenanceRules::FindPowerConflict(const tagPowerTimer (&timers)[3], int* a, int* b)
{
    // The order decides which pair is reported when several conflict.
    static constexpr std::pair<int, int> kPairs[] = {{0, 1}, {1, 2}, {0, 2}};
    for (const auto& [lo, hi] : kPairs) {
        if (!timers[lo].bEnabled || !timers[hi].bEnabled)
            continue;
        int loStart = MinuteOfDay(timers[lo].dtOn), loEnd = MinuteOfDay(timers[lo].dtOff);
        int hiStart = MinuteOfDay(timers[hi].dtOn), hiEnd = MinuteOfDay(timers[hi].dtOff);
        if (loStart < 0 || loEnd < 0 || hiStart < 0 || hiEnd < 0)
            continue; // refused before as invalid
        // A group on at 22:00 and off at 06:00 is compared as 360 to 1320, not as a span over
        // midnight.
        if (loStart > loEnd)
            std::swap(loStart, loEnd);
        if (hiStart > hiEnd)
            std::swap(hiStart, hiEnd);
        // Groups must follow each other in time. 480-720 before 720-1080 passes, as touching ends
        // are allowed, while 840-900 before 480-600 conflicts although the two do not overlap,
        // because 900 > 480.
        if (loEnd > hiStart || loEnd >= hiEnd) {
            if (a)
                *a = lo;
            if (b)
                *b = hi;
            return true;
        }
    }
    return false;
}

bool CLedMaintenanceRules::DeadlineInRange(const COleDateTime& deadline)
{
    if (deadline.m_status != COleDateTime::valid)
        return false;
    const int year = deadline.GetYear();
    return year >= kFirstDeadlineYear && year <= kLastDeadlineYear;
}

bool CLedMaintenanceRules::DeadlineBlanksAtOnce(const COleDateTime& deadline, const QDate& today)
{
    if (deadline.m_status != COleDateTime::valid)
        return false;
    // Whole days are compared, so a deadline later today already counts.
    return QDate(deadline.GetYear(), deadline.GetMonth(), deadline.GetDay()) <= today;
}

bool CLedMaintenanceRules::NeedsBootStep(int series, int model, int commMode)
{
    if (series != 0)
        return false;
    if (model == 12 || model == 13)
        return false;
    // The modes differ by model: through the network server, model 9 skips the boot step while
    // models 8, 10 and 11 still need it.
    if ((model == 8 || model == 10 || model == 11) && commMode == COMM_MODE_NETWORK)
        return false;
    if (model == 9 && (commMode == COMM_MODE_NETWORK || commMode == COMM_MODE_NET_SERVER))
        return false;
    return true;
}

QString CLedMaintenanceRules::FirmwareFilter(int model)
{
    return model == 12 || model == 13 ? QStringLiteral("*.l2bin") : QStringLiteral("*.bin");
}
