/*
 * Turns one dynamic area into a partial update that can be compiled apart from the live document.
 * Make copies the area's screen, finds the same area in the copy and stores it with the link and
 * the index on the card. Header and BuildData then work from these stored members alone, and both
 * use the same address and area index.
 */
#include "comm/commands/LedDynamicUpdate.h"

#include "carddata/LedCardBuffer.h"
#include "carddata/LedScreenCardWriter.h"
#include "comm/commands/LedCmdObj.h"
#include "comm/protocol/LedDynamicAreaProtocol.h"
#include "model/LedDymanicObj.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"

CLedDynamicUpdate::~CLedDynamicUpdate() = default;

int CLedDynamicUpdate::CardAreaIndex(const CLedDymanicObj& area)
{
    const CLedProgramObj* program = area.m_pProgram;
    const CLedScreenObj* screen = program ? program->m_pScreen : nullptr;
    if (!screen)
        return -1;
    // The cast only lets indexOf compare pointers; nothing is written through it. An area missing
    // from the order gives -1, which Make stores unchanged and BuildData later puts to
    // CheckAreaIndex.
    return int(program->AreaOrder(screen->m_nCardModel).indexOf(const_cast<CLedDymanicObj*>(&area)));
}

std::unique_ptr<CLedDynamicUpdate> CLedDynamicUpdate::Make(const CLedDymanicObj& area)
{
    const CLedProgramObj* program = area.m_pProgram;
    const CLedScreenObj* screen = program ? program->m_pScreen : nullptr;
    if (!screen)
        return nullptr;
    // Positions are taken in the live lists because its pointers mean nothing in the copy. Looking
    // them up again below relies on the clone keeping programs and areas in the same order.
    const int programIndex = screen->m_programs.IndexOf(program);
    const int listIndex = program->m_areas.IndexOf(&area);
    if (programIndex < 0 || listIndex < 0)
        return nullptr;
    std::unique_ptr<CLedDynamicUpdate> u(new CLedDynamicUpdate);
    u->m_link = CLedCmdObj::MakeLink(*screen);
    u->m_nAreaIndex = CardAreaIndex(area);
    u->m_strAreaName = area.m_strName;
    u->m_pScreen = screen->CloneForCompile();
    if (!u->m_pScreen)
        return nullptr;
    const CLedProgramObj* copy = u->m_pScreen->m_programs.GetAt(programIndex);
    u->m_pArea = copy ? copy->m_areas.GetAt(listIndex) : nullptr;
    if (!u->m_pArea)
        return nullptr;
    return u;
}

QByteArray CLedDynamicUpdate::Header() const
{
    return CLedDynamicAreaProtocol::BuildHeader(m_link.address, m_link.colorType, m_link.width, m_link.height,
                                                m_link.cardTypeCode, m_nAreaIndex);
}

bool CLedDynamicUpdate::BuildData(CLedCardBuffer& buffer) const
{
    const CLedScreenObj& s = *m_pScreen;
    // The same screen checks as the whole program data: sizes and colours no card has are
    // refused before any page is computed.
    if (!CLedScreenCardWriter::CheckScreen(buffer, s.m_nCardModel, s.m_nWidth, s.m_nHeight, s.m_nColorType,
                                           s.m_strName))
        return false;
    if (!CLedDynamicAreaProtocol::CheckAreaIndex(buffer, m_nAreaIndex))
        return false;
    // The area is compiled on its own with the room it has in the data buffer, and stops
    // when the buffer's compile is stopped.
    constexpr int kAlign = CLedDynamicAreaProtocol::kAlign;
    // The limit is what the outer buffer still has free, less the lead that the framing puts
    // before the area's data.
    CLedCardBuffer area(buffer.Limit() - buffer.Size() - CLedDynamicAreaProtocol::kDataLead);
    area.SetCancelCheck([&buffer] { return buffer.CheckCancel(); });
    m_pArea->WriteAreaHeader(area, 0, kAlign);
    if (!area.Failed())
        m_pArea->BuildCardData(area, CLedScreenCardWriter::ColorMode(s.m_nCardModel, s.m_nColorType),
                               s.m_bColorSwap, kAlign);
    // Warnings are handed on before the failure test, so the caller gets them even when the
    // compile failed.
    for (const QString& warning : area.Warnings())
        buffer.AddWarning(warning);
    if (area.Failed()) {
        buffer.Fail(area.Status(), area.StatusText());
        return false;
    }
    return CLedDynamicAreaProtocol::BuildData(buffer, m_link.address, m_nAreaIndex, area.Data());
}
