#pragma once

#include "platform/Object.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <deque>
#include <functional>

class IAreaPreviewWindow;
struct tagKNAnimParam;
struct tagRtfSource;
struct tagRtfSize;
struct tagRtfRect;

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

// The settings of an animated-text file that its rendering uses.
struct tagAnimTextSettings
{
    QString text;
    uint32_t crText = 0x000000FF; // COLORREF 0x00BBGGRR
    int effect = 32;              // 0-based; the library's effect id is effect + 1
    int speed = 0;
    QString faceName;
    QString fontSize = QStringLiteral("24"); // points, decimal text
    int bold = 1;
    int italic = 0;
    int underline = 0;
    int alignment = 1; // 0 left, 1 centre, 2 right
};

// Whoever renders an animated-text file into a list gives its settings, loaded again from
// the file before every rendering. On failure the settings keep their previous values
// (with which the file is still rendered) and the reason is given.
class ILedAnimTextSource
{
public:
    virtual ~ILedAnimTextSource() = default;
    virtual bool LoadAnimText(const QString& path, tagAnimTextSettings* settings, QString* error) = 0;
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

    // The pixel format of table pages in the list.
    static constexpr QImage::Format kTablePageFormat = QImage::Format_RGB555;
    // The error of a table that gave more pages than a table may (CGridDecode::PageLimit):
    // it names the pages kept. Such a table is sent with those pages, not blank.
    static QString TablePagesCutReason(int pagesKept);
    // The pages kept when the error is such a reason, else -1.
    static int TablePagesKept(const QString& error);

    // Adds the preview frames of a file: frames of the window's client size, shrunk on every
    // side by the area's border (border: its thickness, 0 without border), the size of the
    // card's frames, in the LED colours the screen lights of them (CLedPixelPacker::LitImage,
    // m_bSingleColour). Stores the window. The list is not cleared first. Returns the content
    // kind whatever was rendered; error receives the reason when the file could not be read
    // or rendered (a picture then still gives its blank frame).
    int RenderFile(ILedAnimTextSource* owner, const QString& path, IAreaPreviewWindow* window,
                   QSize clientSize, int border, QString* error = nullptr);
    // The same for card frames of width x height. `stop` (when given) is asked while pictures
    // decode: a compile that is stopped ends the decode.
    int RenderFileForCard(ILedAnimTextSource* owner, const QString& path, int width, int height,
                          QString* error = nullptr, const std::function<bool()>& stop = {});

    // One picture frame of width x height: the picture stretched over it without smoothing
    // (aspect ratio not kept); black when the path is empty or the picture cannot be read.
    static QImage LoadPictureForCard(const QString& path, int width, int height, QString* error = nullptr,
                                     const std::function<bool()>& stop = {});

    // Renders a rich-text source through the rich-text library and adds the pages at the head
    // in the order returned. Returns the library's result (page count or negative error).
    int RtfToBitmapList(const tagRtfSource* source, const tagRtfSize* size, const tagRtfRect* margins,
                        int* count, int reserved);
    // For a list that holds the pages of the same text before a change at `position`, rendered
    // with the same settings (and nothing else): the pages from the first one the change can
    // alter are rendered again and take the place of the list's pages from there on; the pages
    // before it stay (RtfToBitmapsFrom). A list with fewer pages than that, or a position of 0
    // or less, is rendered whole. Returns the library's result (the page count of the whole
    // text, or a negative error, which leaves the list empty); *rendered receives how many
    // pages were rendered.
    int RtfToBitmapListFrom(const tagRtfSource* source, const tagRtfSize* size, const tagRtfRect* margins,
                            int position, int* rendered = nullptr);
    // Renders an animation record through the animation library (or the stand-in set with
    // SetAnimationRenderer) and adds its frames at the head. Returns the library's result.
    int AnimationToBitmapList(const tagKNAnimParam* param, int* count);

    // The record the animated-text settings give for frames of width x height (delay: speed
    // times delayFactor). The face name buffer of the caller's record must outlive the call.
    static void FillAnimParam(const tagAnimTextSettings& s, int width, int height, int delayFactor,
                              tagKNAnimParam* param);

    // Tests replace the animation library with a stand-in that adds frames itself (null
    // restores the library). Not for use while renderings run.
    using AnimationRenderer = int (*)(const tagKNAnimParam* param, CLedBitmapList* list, int* count);
    static void SetAnimationRenderer(AnimationRenderer renderer);

    IAreaPreviewWindow* m_pPreviewWnd = nullptr; // window of the last preview rendering
    int m_nVAlign = 0;                           // vertical alignment of rich-text pages
    // The screen lights red alone: the colour indexes a table is drawn in (title, lines,
    // background) are drawn as that screen shows them (ScreenColorIndex), and preview frames
    // light its red LEDs alone.
    bool m_bSingleColour = false;

private:
    int Render(ILedAnimTextSource* owner, const QString& path, int width, int height, bool forCard,
               QString* error, const std::function<bool()>& stop);

    std::deque<QImage> m_frames;
};
