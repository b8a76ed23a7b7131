#pragma once

#include "comm/commands/LedCmdObj.h"

// Asks the card for its software and hardware versions.
class CLedGetFirewareVersionCmdObj : public CLedCmdObj
{
public:
    CLedGetFirewareVersionCmdObj(CLedScreenObj* screen, int code, int sendingTextId, int okTextId,
                                 int failTextId);
    ~CLedGetFirewareVersionCmdObj() override { StopThread(); }

    int BuildPayload() override;
    int ReadReply(CLedSendMedia* media) override;

    QString m_strSoftVersion = QStringLiteral("0.0");
    QString m_strHardVersion;
    // The hardware version as the card reported it (a classic card reports none: 0.0).
    int m_nHardMajor = 0;
    int m_nHardMinor = 0;
    int m_nSeries;
};
