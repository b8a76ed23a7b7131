#pragma once

class QTextEdit;

// A preview window that can show a rich-text editor's text live, as the card's pages (the
// picture area's window implements it). The rich-text editor finds it on the area's preview
// window, so that the two windows meet here and not through each other's classes.
class IRichTextPreview
{
public:
    virtual ~IRichTextPreview() = default;
    // The live preview of the editor's text with a vertical alignment (0 top, 1 centre,
    // 2 bottom), the text before `changedFrom` (above 0) unchanged since the last call.
    virtual void PreviewRichEdit(QTextEdit* editor, int vAlign, int changedFrom = 0) = 0;
    virtual void EndRichPreview() = 0;
    // Pages of the last live rendering.
    virtual int RichPageCount() const = 0;
};
