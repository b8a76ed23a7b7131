#pragma once

#include "carddata/LedPlayListCardWriter.h"

class CLedAreaObj;
class CLedCardBuffer;
class CPropertyGridItem;
class IAreaPreviewWindow;

// What the areas with a play list (picture, animation, and dynamic with a picture source)
// share: the card body of their frames, the preview window of their entries and the
// property-grid handlers of their entries.
class CPlayListArea
{
public:
    // Brackets a change of an area's play list or of an entry's frames: the area's window, when
    // it plays, stops first (so its play lets go of the old frames) and starts again once the
    // change is done.
    class Edit
    {
    public:
        explicit Edit(CLedAreaObj& area);
        ~Edit();
        Edit(const Edit&) = delete;
        Edit& operator=(const Edit&) = delete;

    private:
        CLedAreaObj& m_area;
        IAreaPreviewWindow* m_window = nullptr;
    };

    // The area and every entry of its play list take the preview window.
    static void SetPreviewWindow(CLedAreaObj& area, IAreaPreviewWindow* window);

    // What the card-data writer needs of a picture or animation area.
    static CLedPlayListCardWriter::Params GetParams(const CLedAreaObj& area, bool animation, int colorMode,
                                                    int colorSwap, int align);
    // The body of a picture or animation area, its frames rendered by the source (by default
    // into lists of this call, so compiles of one screen share nothing).
    static void BuildCardData(CLedAreaObj& area, bool animation, CLedCardBuffer& buffer, int colorMode,
                              int colorSwap, int align,
                              CLedPlayListCardWriter::IFrameSource* source = nullptr);

    // The value handler of picture and animation areas: the common corrections, a stay time
    // held in 0-255, then the preview shows the content again when the geometry or border changed.
    static int ValueChanged(CLedAreaObj& area, CPropertyGridItem* item);
    // A selected play-list entry is shown in the preview.
    static int SelectionChanged(CLedAreaObj& area, CPropertyGridItem* item);
    // The in-place buttons of a play-list entry (another picture, the rich-text or table
    // editor), then the entry is shown in the preview.
    static int InplaceButton(CLedAreaObj& area, CPropertyGridItem* item, int buttonId);

    // Filter of the picture file dialog.
    static constexpr const char* kPictureFilter = "(*.bmp,*.png,*.jpg,*.gif)|*.bmp;*.jpg;*.png;*.gif;";
};
