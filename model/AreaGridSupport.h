#pragma once

#include "model/PropertyGridItem.h"

#include <QStringList>
#include <initializer_list>

class CLedAreaObj;

// Item builders and handler steps that the clock, date, count-down and sensor areas share
// in their property grids. Every item is captioned with the text of its id.
namespace AreaGrid {

CPropertyGridItem* AddInt(CPropertyGridItem* parent, CPropertyGridItem::Kind kind, int id, int* member);
// A choice or option item with the captions of the given string ids (values 0, 1, ...).
CPropertyGridItem* AddChoices(CPropertyGridItem* parent, CPropertyGridItem::Kind kind, int id, int* member,
                              std::initializer_list<int> captionIds);
// The same with literal captions.
CPropertyGridItem* AddChoices(CPropertyGridItem* parent, CPropertyGridItem::Kind kind, int id, int* member,
                              const QStringList& captions);
// A font item holding a copy of the record; the value handler copies it back.
CPropertyGridItem* AddFont(CPropertyGridItem* parent, int id, const LogFontRecord& font, int captionId = 0);
// The fixed-text item: the text drawn in its colour on black, its caption in red.
CPropertyGridItem* AddColoredText(CPropertyGridItem* parent, int id, QString* member, int colorIndex);
// The colour choices: red, and on a double-colour screen green, yellow and black, up to
// count in all; on a single-colour screen the variable becomes red (0). The swatch shows
// the value.
CPropertyGridItem* AddColor(const CLedAreaObj& area, CPropertyGridItem* parent, int id, int* member,
                            int count, int captionId = 0);
// The colour (COLORREF) of a colour index: 1 green, 2 yellow, 3 black, any other red.
COLORREF IndexColor(int index);

// The first step of every handler: the document is modified.
void OnValueChanged();
// The last step: the preview window re-measures (fit: sizes the area to its content) and
// refreshes, and the geometry items follow the area.
void RefreshPreview(CLedAreaObj& area, bool fit);

} // namespace AreaGrid
