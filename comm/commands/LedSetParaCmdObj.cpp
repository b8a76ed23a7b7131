/*
 * Builds the screen parameter payload and, after a successful send, updates the screen object.
 * Size and colour open the data for both card kinds; packet cards then get five bytes and no
 * checksum, classic cards a longer list with one.
 */
#include "comm/commands/LedSetParaCmdObj.h"

#include "comm/protocol/LedClassicProtocol.h"
#include "model/DocumentModified.h"
#include "model/LedScreenObj.h"

int CLedSetParaCmdObj::BuildPayload()
{
    CLedCmdObj::BuildPayload();
    const CLedScreenObj& s = Settings();
    m_pData1.PutU16(s.m_nWidth);
    m_pData1.PutU16(s.m_nHeight);
    m_pData1.PutU8(CLedClassicProtocol::ColourByte(s.m_nCardModel, s.m_nColorType));
    if (s.m_nCardSeries != 0) {
        for (int v : {s.m_nOePolarity, s.m_nDataPolarity, 0, 0, 0})
            m_pData1.PutU8(v);
        return 1;
    }
    const int model = s.m_nCardModel;
    // These models get one extra byte, which moves all later ones along by one; variant 0 is sent
    // as 1.
    if ((model >= 8 && model <= 13) || model == 22 || model == 23)
        m_pData1.PutU8(s.m_nCardVariant + 1);
    // The scan mode goes out twice, alone and combined: module type 2 with scan mode 5 gives 2 *
    // 16 + 5 = 37.
    for (int v : {s.m_nRowOrder, s.m_nDotClock, s.GetSizeClass(), s.m_nScanMode, s.m_nScanParam1,
                  s.m_nScanParam3, s.m_bColorSwap, s.m_nDataType, s.m_nOePolarity, s.m_nDataPolarity,
                  s.m_nDecoder138, s.m_nModuleType * 16 + s.m_nScanMode, 0, 0, 0})
        m_pData1.PutU8(v);
    AppendChecksum();
    return 1;
}

void CLedSetParaCmdObj::OnFinished(int result)
{
    CLedCmdObj::OnFinished(result);
    if (!result || !m_pScreen)
        return;
    m_pScreen->m_nBrightnessFixed = 15;
    MarkDocumentModified();
}
