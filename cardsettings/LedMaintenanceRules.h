#pragma once

#include <QDate>
#include <QString>

class COleDateTime;
struct tagPowerTimer;

// The checks of the card maintenance dialogs, free of widgets.
class CLedMaintenanceRules
{
public:
    // Minutes since midnight of a valid date-time; -1 for one that is not valid. Timers
    // keep the date they were made on, so only the time of day counts.
    static int MinuteOfDay(const COleDateTime& dt);

    // The first enabled power group (0-2) whose on or off time is not valid, or -1.
    static int InvalidPowerGroup(const tagPowerTimer (&timers)[3]);
    // The first conflicting pair of enabled power groups, tested in the order (1,2), (2,3),
    // (1,3): each group's times put in order (start, end); a pair conflicts when the lower
    // group ends after the higher one starts, or does not end before the higher one ends.
    // True with the groups' indices (0-2) in *a and *b.
    static bool FindPowerConflict(const tagPowerTimer (&timers)[3], int* a, int* b);

    // The deadline years the card holds.
    static constexpr int kFirstDeadlineYear = 2000;
    static constexpr int kLastDeadlineYear = 2099;
    static bool DeadlineInRange(const COleDateTime& deadline);
    // A deadline today or past blanks the screen as soon as it arrives.
    static bool DeadlineBlanksAtOnce(const COleDateTime& deadline, const QDate& today);

    // Firmware updates of classic cards (series 0) go through the boot loader first, except
    // for models 12 and 13, and for models 8 to 11 reached over the network (mode 2), and
    // model 9 through the network server (mode 5) as well.
    static bool NeedsBootStep(int series, int model, int commMode);
    // The firmware file filter of a model: "*.l2bin" for models 12 and 13, else "*.bin".
    static QString FirmwareFilter(int model);
};
