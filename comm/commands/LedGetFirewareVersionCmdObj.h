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

    // The versions with their labels, "软件版本:V2.05" and "硬件版本:V1.03".
    QString m_strSoftVersion = QStringLiteral("0.0");
    QString m_strHardVersion;
    // The versions as the card reported them (a classic card reports no hardware version: 0.0).
    int m_nSoftMajor = 0;
    int m_nSoftMinor = 0;
    int m_nHardMajor = 0;
    int m_nHardMinor = 0;
    int m_nSeries;
};
