/*
 * Turns a screen into card data: it caps both buffers, writes the program count, then appends the
 * attributes and body of each program. Errors are kept in the buffers, so the writers need not
 * return them, and Encode reads them between programs and at the end.
 */
#include "model/LedScreenCardWriter.h"

#include "model/CardModel.h"
#include "model/LedCardBuffer.h"
#include "model/LedPixelPacker.h"
#include "model/LedProgramCardWriter.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/LedTextCardWriter.h"

#include <algorithm>

// Model 8 with a nonzero variant takes the limit from the screen's own memory size, other known
// models from the table. The result never exceeds the payload size, and a negative limit counts as
// none.
qsizetype CLedScreenCardWriter::CardLimit(const CLedScreenObj& screen)
{
    const tagCardModel* model = FindCardModel(screen.m_nCardModel);
    if (!model || screen.m_nCardModel > 25)
        return CLedCardBuffer::kPayloadSize;
    const qint64 limit =
        (screen.m_nCardModel == 8 && screen.m_nCardVariant != 0) ? screen.m_nMemorySize : model->nLimit;
    if (limit < 0)
        return CLedCardBuffer::kPayloadSize;
    return qsizetype(std::min<qint64>(limit, CLedCardBuffer::kPayloadSize));
}

void CLedScreenCardWriter::SetLimits(const CLedScreenObj& screen, CLedCardBuffer& buf, CLedCardBuffer& buf2)
{
    const bool packet = screen.m_nCardSeries == 1 || screen.m_nCardSeries == 2;
    buf.SetLimit(packet ? CLedCardBuffer::kPayloadSize : CardLimit(screen));
    buf2.SetLimit(packet ? CardLimit(screen) : CLedCardBuffer::kPayloadSize);
}

int CLedScreenCardWriter::Encode(const CLedScreenObj& screen, CLedCardBuffer& buf, CLedCardBuffer& buf2)
{
    SetLimits(screen, buf, buf2);
    const int model = screen.m_nCardModel;
    const int colorMode = (model == 12 || model == 13) ? COLOR_MODE_DOUBLE : screen.m_nColorType;
    // The card reads the program count as one byte: more programs are refused, never wrapped.
    if (screen.m_programs.GetCount() > 0xFF) {
        buf.Fail(CLedCardBuffer::kStatusTooManyFrames,
                 CLedTextCardWriter::RefusalText(kTextTooManyPrograms, screen.m_strName));
        return buf.Status();
    }
    buf.PutU8(screen.m_programs.GetCount());
    for (CLedProgramObj* program : screen.m_programs) {
        if (buf.Failed() || buf2.Failed())
            break;
        CLedProgramCardWriter::WriteAttributes(*program, buf);
        CLedProgramCardWriter::BuildBody(*program, buf, buf2, colorMode, screen.m_bColorSwap, model);
    }
    // The first buffer is asked first, so its status wins when both have failed.
    if (buf.Failed())
        return buf.Status();
    if (buf2.Failed())
        return buf2.Status();
    return 0;
}
