#pragma once

#include "platform/Object.h"

#include <QImage>
#include <QString>
#include <deque>

class IAreaPreviewWindow;

// Content kinds of a file, by its extension.
enum
{
    CONTENT_OTHER = 0,
    CONTENT_PICTURE = 1,
    CONTENT_RICHTEXT = 2,
    CONTENT_TABLE = 3,
    CONTENT_GIF = 4,
    CONTENT_ANIMATION = 5,
};

// The frame bitmaps rendered from one content file or text. Frames are added at the
// head, so the head is the last frame; consumers walk from the tail. The list owns
// its frames. Never stored in a file.
class CLedBitmapList : public CObject
{
    KORV_DECLARE_RUNTIME(CLedBitmapList)
public:
    CLedBitmapList() = default;
    ~CLedBitmapList() override = default;

    int GetCount() const { return int(m_frames.size()); }
    bool IsEmpty() const { return m_frames.empty(); }
    void AddHead(const QImage& frame) { m_frames.push_front(frame); }
    // Frame by index from the head (0: the last frame).
    const QImage& GetAt(int index) const { return m_frames[size_t(index)]; }
    // Frame in play order (0: the first frame, at the tail).
    const QImage& GetFrame(int index) const { return m_frames[m_frames.size() - 1 - size_t(index)]; }
    void RemoveAll() { m_frames.clear(); }

    // The content kind of a path: the text after the last "." compared without case.
    static int ClassifyFile(const QString& path);

    IAreaPreviewWindow* m_pPreviewWnd = nullptr; // window of the last preview rendering
    int m_nVAlign = 0;                           // vertical alignment of rich-text pages

private:
    std::deque<QImage> m_frames;
};
