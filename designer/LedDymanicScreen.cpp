#include "designer/LedDymanicScreen.h"

#include "carddata/LedFontMetric.h"
#include "carddata/LedTextCardWriter.h"
#include "model/LedDymanicObj.h"
#include "platform/TextIds.h"

CLedDymanicScreen::CLedDymanicScreen(ILedAreaHost* host, const LedRect& rect, COLORREF background)
    : CLedPlayListScreen(host, rect, background)
{}

CLedDymanicObj* CLedDymanicScreen::Dynamic() const
{
    return dynamic_cast<CLedDymanicObj*>(m_pAreaObj);
}

bool CLedDymanicScreen::IsFileMode() const
{
    const CLedDymanicObj* d = Dynamic();
    return d && d->m_nSourceKind != 0;
}

void CLedDymanicScreen::RefreshContent()
{
    CLedDymanicObj* d = Dynamic();
    if (!d)
        return;
    if (IsFileMode()) {
        m_pages.clear();
        // The play list renders all its files again on this thread: the window says so meanwhile.
        if (!d->m_fileList.IsEmpty())
            ShowCentredText(TextId::kLoadingPictures);
        CLedPlayListScreen::RefreshContent();
        return;
    }
    // The card's frames at the window's size: the writer shrinks the area by the border once.
    CLedTextCardWriter::Params p = d->GetCardParams(0, 0, 16);
    p.width = m_rect.Width();
    p.height = m_rect.Height();
    p.border = BorderThickness();
    const CLedFontMetric metric(p.logFont);
    const QList<QImage> frames = CLedTextCardWriter::RenderFrames(p, metric, nullptr);
    m_pages.clear();
    for (const QImage& frame : frames)
        m_pages.push_back(Lit(frame)); // as the screen lights them, for design view and play
    // The width the card's area header carries, as the compile works it out.
    d->m_nLastFrameWidth = CLedTextCardWriter::LastFrameWidth(p, metric);
    Compose();
}

CLedPlayCursor::List CLedDymanicScreen::PlayList() const
{
    if (IsFileMode())
        return CLedPlayListScreen::PlayList();
    return {{kTextEntry, int(m_pages.size())}};
}

const QImage* CLedDymanicScreen::FrameOf(std::uint64_t id, int index) const
{
    if (IsFileMode())
        return CLedPlayListScreen::FrameOf(id, index);
    if (id != kTextEntry || index < 0 || size_t(index) >= m_pages.size())
        return nullptr;
    return &m_pages[size_t(index)];
}

CLedPlayListScreen::EntrySettings CLedDymanicScreen::SettingsOf(std::uint64_t id) const
{
    if (IsFileMode())
        return CLedPlayListScreen::SettingsOf(id);
    EntrySettings s;
    if (const CLedDymanicObj* d = Dynamic()) {
        s.effect = d->m_nEffect;
        s.speed = d->m_nSpeed;
        s.stay = d->m_nStayTime;
    }
    return s;
}

bool CLedDymanicScreen::HasContent() const
{
    return IsFileMode() ? CLedPlayListScreen::HasContent() : !m_pages.empty();
}

const QImage* CLedDymanicScreen::DesignFrame() const
{
    if (IsFileMode())
        return CLedPlayListScreen::DesignFrame();
    return m_pages.empty() ? nullptr : &m_pages.front();
}
