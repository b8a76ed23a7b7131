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
    int m_nSeries;
};
