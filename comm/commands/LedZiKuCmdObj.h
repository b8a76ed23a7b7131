#pragma once

#include "comm/commands/LedCmdObj.h"

// Sends the program's own font library to the card.
class CLedZiKuCmdObj : public CLedCmdObj
{
public:
    CLedZiKuCmdObj(CLedScreenObj* screen, int code, int sendingTextId, int okTextId, int failTextId)
        : CLedCmdObj(screen, code, sendingTextId, okTextId, failTextId)
    {}
    ~CLedZiKuCmdObj() override { StopThread(); }

    // 0 when the library cannot be read.
    int BuildPayload() override;

    // Where the font library is read from: the resource ":/ZIKU/197" unless set otherwise.
    static QString LibraryPath();
    static void SetLibraryPath(const QString& path);
};
