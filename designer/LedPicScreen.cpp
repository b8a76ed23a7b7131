#include "designer/LedPicScreen.h"

#include "model/LedAreaObj.h"
#include "richtext/Scrivane.h"

#include <QTextEdit>

CLedPicScreen::CLedPicScreen(CLedScreen* surface, const LedRect& rect, COLORREF background)
    : CLedPlayListScreen(surface, rect, background)
{}

void CLedPicScreen::PreviewRichEdit(QTextEdit* editor, int vAlign)
{
    m_pRichEdit = editor;
    m_nRichVAlign = vAlign;
    m_bRichPreview = editor != nullptr;
    RefreshContent();
}

void CLedPicScreen::EndRichPreview()
{
    m_bRichPreview = false;
    m_pRichEdit = nullptr;
    Invalidate(); // the pages stay until the next refresh
}

void CLedPicScreen::RefreshContent()
{
    if (IsRichPreview()) {
        m_richFrames.RemoveAll();
        const QRect inner = InnerRect();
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
    CLedPlayListScreen::RefreshContent();
}

bool CLedPicScreen::HasContent() const
{
    return CLedPlayListScreen::HasContent() || !m_richFrames.IsEmpty();
}

const QImage* CLedPicScreen::DesignFrame() const
{
    if (IsRichPreview())
        return m_richFrames.IsEmpty() ? nullptr : &m_richFrames.GetAt(0); // the last page rendered
    return CLedPlayListScreen::DesignFrame();
}
