/*
 * Inline wrappers with no state of their own. The item builders pass their arguments on to static
 * functions of CLedAreaPropertyGrid and return the item these give back. The last three wrappers
 * reach the card writer's colour lookup, the document's modified flag and the preview refit.
 */
#pragma once

#include "carddata/LedTextCardWriter.h"
#include "model/LedAreaPropertyGrid.h"
#include "model/MainFrame.h"

// The earlier names of the area grid's item builders, kept for code written against
// them; new code calls CLedAreaPropertyGrid. Each forwards and adds nothing.
namespace AreaGrid {

inline CPropertyGridItem* AddInt(CPropertyGridItem* parent, CPropertyGridItem::Kind kind, int id, int* member)
{
    return CLedAreaPropertyGrid::AddInt(parent, kind, id, member);
}
inline CPropertyGridItem* AddChoices(CPropertyGridItem* parent, CPropertyGridItem::Kind kind, int id,
                                     int* member, std::initializer_list<int> captionIds)
{
    return CLedAreaPropertyGrid::AddChoices(parent, kind, id, member, captionIds);
}
// Overload for captions that are already text; the one above takes string ids in a braced list.
inline CPropertyGridItem* AddChoices(CPropertyGridItem* parent, CPropertyGridItem::Kind kind, int id,
                                     int* member, const QStringList& captions)
{
    return CLedAreaPropertyGrid::AddChoices(parent, kind, id, member, captions);
}
// captionId is passed on explicitly, so the default written here is the one callers get, even if
// CLedAreaPropertyGrid declares another.
inline CPropertyGridItem* AddFont(CPropertyGridItem* parent, int id, const LogFontRecord& font,
                                  int captionId = 0)
{
    return CLedAreaPropertyGrid::AddFont(parent, id, font, captionId);
}
inline CPropertyGridItem* AddColoredText(CPropertyGridItem* parent, int id, QString* member, int colorIndex)
{
    return CLedAreaPropertyGrid::AddColoredText(parent, id, member, colorIndex);
}
inline CPropertyGridItem* AddColor(const CLedAreaObj& area, CPropertyGridItem* parent, int id, int* member,
                                   int count, int captionId = 0)
{
    return CLedAreaPropertyGrid::AddColor(area, parent, id, member, count, captionId);
}
inline COLORREF IndexColor(int index)
{
    return CLedTextCardWriter::TextColor(index);
}
// Ends in the handler the document has set; without a document it does nothing.
inline void OnValueChanged()
{
    MarkDocumentModified();
}
inline void RefreshPreview(CLedAreaObj& area, bool fit)
{
    CLedAreaPropertyGrid::RefitPreview(area, fit);
}

} // namespace AreaGrid
