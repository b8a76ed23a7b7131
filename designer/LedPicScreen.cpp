/*
 * Switches a play-list window between its entries and the live pages of a rich-text editor.
 * PreviewRichEdit either renders every page through RefreshContent or only those from the change
 * on, and both ways end in Compose. While the live preview lasts, DesignFrame takes its picture
 * from the live pages; afterwards the play list supplies it again.
 */
#include "designer/LedPicScreen.h"

#include "model/LedAreaObj.h"
#include "richtext/Scrivane.h"

#include <QTextEdit>

CLedPicScreen::CLedPicScreen(CLedScreen* surface, const LedRect& rect, COLORREF background)
    : CLedPlayListScreen(surface, rect, background)
{}

void CLedPicScreen::PreviewRichEdit(QTextEdit* editor, int vAlign, int changedFrom)
{
    const QSize inner = InnerRect().size();
    // Compared before the members below are overwritten; assigned first, editor and alignment
    // would match every time and old pages would be kept wrongly. An invalid m_richSize, meaning
    // no pages are held, also forces a full rendering.
    const bool keep = changedFrom > 0 && IsRichPreview() && m_pRichEdit == editor &&
                      m_nRichVAlign == vAlign && m_richSize.isValid() && m_richSize == inner;
    m_pRichEdit = editor;
    m_nRichVAlign = vAlign;
    m_bRichPreview = editor != nullptr;
    if (!keep) {
        RefreshContent();
        return;
    }
    // The pages before the change stay; the rest are rendered again as RefreshContent renders
    // them all.
    tagRtfSource source{};
    source.m_nType = RTF_SRC_RICHEDIT;
    source.m_pSource = const_cast<void*>(static_cast<const void*>(m_pRichEdit->document()));
    source.m_nVAlign = m_nRichVAlign;
    source.m_clrBack = 0;
    const tagRtfSize size{inner.width(), inner.height()};
    m_richFrames.RtfToBitmapListFrom(&source, &size, nullptr, changedFrom);
    Compose();
}

void CLedPicScreen::EndRichPreview()
{
    m_bRichPreview = false;
    m_pRichEdit = nullptr;
    Invalidate(); // the pages stay until the next refresh
}

void CLedPicScreen::RefreshContent()
{
    // IsRichPreview is also false once the editor has been destroyed, even with the flag still
    // set, so such a refresh falls through to the play list and drops the live pages.
    if (IsRichPreview()) {
        m_richFrames.RemoveAll();
        const QRect inner = InnerRect();
        // An empty inner rectangle stores an invalid size, so the next PreviewRichEdit cannot take
        // the partial path with no pages to build on.
        m_richSize = inner.isEmpty() ? QSize() : inner.size();
        if (!inner.isEmpty()) {
            // The card's path: the library renders the editor's document at the inner size.
            tagRtfSource source{};
            source.m_nType = RTF_SRC_RICHEDIT;
            source.m_pSource = const_cast<void*>(static_cast<const void*>(m_pRichEdit->document()));
            source.m_nVAlign = m_nRichVAlign;
            source.m_clrBack = 0;
            const tagRtfSize size{inner.width(), inner.height()};
            int count = 0;
            m_richFrames.RtfToBitmapList(&source, &size, nullptr, &count, 0);
        }
        Compose();
        return;
    }
    if (!m_pAreaObj)
        return;
    m_bRichPreview = false;
    m_richFrames.RemoveAll();
    m_richSize = QSize();
    CLedPlayListScreen::RefreshContent();
}

bool CLedPicScreen::HasContent() const
{
    // Live pages count by themselves, as an area with an empty play list can still have editor
    // text to show.
    return CLedPlayListScreen::HasContent() || !m_richFrames.IsEmpty();
}

const QImage* CLedPicScreen::DesignFrame() const
{
    if (IsRichPreview())
        return m_richFrames.IsEmpty() ? nullptr : &m_richFrames.GetAt(0); // the last page rendered
    return CLedPlayListScreen::DesignFrame();
}
