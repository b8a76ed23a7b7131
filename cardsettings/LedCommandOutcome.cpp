/*
 * Builds the status line from the command's result, its stop state and its last status code, in
 * that order, so a stopped command gets no reason. The link supplies the screen's name.
 */
#include "cardsettings/LedCommandOutcome.h"

#include "comm/commands/LedCmdObj.h"
#include "comm/protocol/LedStatusCodes.h"
#include "forms/StatusCodeText.h"
#include "forms/TextFormat.h"
#include "model/LedScreenObj.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

QString CommandOutcomeText(const CLedCmdObj& cmd, int result)
{
    const CLedLink& link = cmd.Link();
    QString text;
    if (result) {
        text = cmd.m_strOk;
    } else if (cmd.WasStopped()) {
        text = cmd.m_strStopped;
    } else {
        // The reason the command gave; a card that never took the connection did not answer.
        int code = cmd.LastStatusCode();
        // Only a missing (negative) code is replaced; one the command reported is kept. If the
        // transfer had begun and no code came, the failure text stands alone.
        if (code < 0 && !cmd.TransferBegan())
            code = LEDMSG_NO_CARD;
        text = cmd.m_strFail;
        if (code >= 0) {
            const QString why = StatusCodeText(code, true, link.name, cmd.Settings().GetMaxProgramCount(), 0,
                                               link.commMode != COMM_MODE_SERIAL);
            text = FormatText(LoadStr(TextId::kFailureAndReason), {text, why});
        }
    }
    return FormatText(LoadStr(TextId::kScreenCommandStatus), {link.name, text});
}
