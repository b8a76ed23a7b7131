// The preview window of a picture area: the play list's pictures, rich-text pages and table pages,
// each frame played with its entry's effect, speed and stay. While the rich-text editor is open it
// shows the editor's current text instead, rendered by the rich-text library at the area's inner
// size, as the card's frames are.
#pragma once

#include "carddata/LedBitmapList.h"
#include "designer/LedPlayListScreen.h"
#include "forms/RichTextPreview.h"

#include <QPointer>
#include <QSize>

#include <QTextEdit>

class CLedPicScreen : public CLedPlayListScreen, public IRichTextPreview
{
    Q_OBJECT
public:
    CLedPicScreen(ILedAreaHost* host, const LedRect& rect, COLORREF background);

    void RefreshContent() override;

    // The live preview of an editor's text with a vertical alignment (0 top, 1 centre, 2 bottom);
    // the editor calls it after every change. The window holds the editor weakly: once the editor
    // is gone the live preview ends by itself. `changedFrom` above 0 says that the text before
    // that position is as it was at the last call: the pages before the first one a change there
    // can alter are kept, when the last rendering was of the same editor, alignment and size.
    void PreviewRichEdit(QTextEdit* editor, int vAlign, int changedFrom = 0) override;
    void EndRichPreview() override;
    bool IsRichPreview() const { return m_bRichPreview && m_pRichEdit; }
    // Pages of the last live rendering (the editor shows their count).
    int RichPageCount() const override { return m_richFrames.GetCount(); }
    const CLedBitmapList& RichPages() const { return m_richFrames; }

protected:
    bool HasContent() const override;
    const QImage* DesignFrame() const override;

private:
    CLedBitmapList m_richFrames; // head: the last page
    QSize m_richSize;            // the page size of the live pages held; invalid: none held
    bool m_bRichPreview = false;
    QPointer<QTextEdit> m_pRichEdit;
    int m_nRichVAlign = 0;
};
