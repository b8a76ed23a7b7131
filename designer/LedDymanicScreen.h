// The preview window of a dynamic area. With a text source it shows the text's pages, rendered by
// the same function as the card's frames (the area shrunk by its border once, as the text area and
// the card do); with picture files it plays its play list as the picture window does. Both play with
// the area's (or the entry's) effect, speed and stay.
#pragma once

#include "designer/LedPlayListScreen.h"

#include <vector>

class CLedDymanicObj;

class CLedDymanicScreen : public CLedPlayListScreen
{
    Q_OBJECT
public:
    CLedDymanicScreen(ILedAreaHost* host, const LedRect& rect, COLORREF background);

    void RefreshContent() override;
    const std::vector<QImage>& Pages() const { return m_pages; }
    bool IsFileMode() const;

    // The id the text's pages play under (entries of a play list never have it).
    static constexpr std::uint64_t kTextEntry = ~std::uint64_t(0);

protected:
    CLedPlayCursor::List PlayList() const override;
    const QImage* FrameOf(std::uint64_t id, int index) const override;
    EntrySettings SettingsOf(std::uint64_t id) const override;
    bool HasContent() const override;
    const QImage* DesignFrame() const override;

private:
    CLedDymanicObj* Dynamic() const;

    std::vector<QImage> m_pages; // first page first
};
