#pragma once

#include "model/PropertyGridItem.h"
#include "platform/TextIds.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <span>
#include <vector>

class CLedAreaObj;
class CLedFileItem;
class CPropertyGrid;
struct tagBorderInfo;

// What the areas' grid buttons open: the file dialogs and content editors of the
// application. The application sets one; without it the buttons do nothing.
class IAreaContentEditors
{
public:
    virtual ~IAreaContentEditors() = default;
    // A file dialog for reading existing files; empty when cancelled.
    virtual QString ChooseFile(const QString& title, const QString& filter, const QString& folder) = 0;
    // The rich-text or table editor on a play-list entry's file, for a page of width x height
    // of the area; the path it saved to (empty when nothing was saved).
    virtual QString EditRichText(CLedAreaObj* area, const QString& path, int width, int height) = 0;
    virtual QString EditTable(CLedAreaObj* area, const QString& path, int width, int height) = 0;
};

IAreaContentEditors* GetAreaContentEditors();
void SetAreaContentEditors(IAreaContentEditors* editors); // not owned

// The property-grid items every area kind shares, on the widget-free grid model: geometry
// and border, entry effects per card series and model, colour choices, the items of a
// play list, the common value handler, the preview refresh and the play-list commands.
class CLedAreaPropertyGrid
{
public:
    // Item ids (also the string ids of their captions).
    static constexpr int kIdName = TextId::kName;
    static constexpr int kIdCoordinates = TextId::kCoordinates;
    static constexpr int kIdX = TextId::kStartX;
    static constexpr int kIdY = TextId::kStartY;
    static constexpr int kIdWidth = TextId::kWidth;
    static constexpr int kIdHeight = TextId::kHeight;
    static constexpr int kIdBorder = TextId::kBorder;
    static constexpr int kIdMode = TextId::kDisplayMode;
    static constexpr int kIdDirection = TextId::kDirection;
    static constexpr int kIdBorderSpeed = TextId::kBorderSpeed;
    static constexpr int kIdSpeed = TextId::kRunSpeed;
    static constexpr int kIdStayTime = TextId::kStayTime;
    static constexpr int kIdFileList = TextId::kFileList;
    static constexpr int kIdFileItem = 4163;
    static constexpr int kTextModify = TextId::kModify;
    // In-place buttons of play-list items by content kind, and their icon bitmap.
    static constexpr int kButtonPicture = 4024;
    static constexpr int kButtonRichText = 4447;
    static constexpr int kButtonTable = 4454;
    static constexpr int kBitmapButtonIcon = 187;

    // Name, the coordinates category (x, y, width, height) and the border check box with
    // the border items.
    static void AddGeometryItems(CLedAreaObj& area, CPropertyGridItem* parent);
    static void AddBorderItems(CPropertyGridItem* parent, tagBorderInfo& border);
    // Effect, speed and stay time of the area or of a play-list entry.
    static void AddEffectItems(const CLedAreaObj& area, CPropertyGridItem* parent, int* effect, int* speed,
                               int* stayTime);
    // The speed choices of CAreaChoices (shown 1 to 64) with values from firstValue on.
    static void AddSpeedChoices(CPropertyGridItem* item, int firstValue);
    // Colour choices: red, and up to `count` in all (red, green, yellow, black) unless the
    // screen is single colour, where red alone is offered (a stored other colour is kept and
    // listed as it is); the swatch shows the value.
    static void AddColorOptions(const CLedAreaObj& area, CPropertyGridItem* item, int count, int* color);
    // Item builders of the kinds' own items, each captioned with the text of its id (or of
    // captionId): a value bound to `member`; a choice or option item with the captions of
    // the given string ids or the literal captions (values 0, 1, ...); a font item holding a
    // copy of the record (the kind's value handler copies it back); the fixed-text item (the
    // text drawn in its colour on black, its caption in red).
    static CPropertyGridItem* AddInt(CPropertyGridItem* parent, CPropertyGridItem::Kind kind, int id,
                                     int* member);
    static CPropertyGridItem* AddChoices(CPropertyGridItem* parent, CPropertyGridItem::Kind kind, int id,
                                         int* member, std::initializer_list<int> captionIds);
    static CPropertyGridItem* AddChoices(CPropertyGridItem* parent, CPropertyGridItem::Kind kind, int id,
                                         int* member, std::span<const int> captionIds);
    static CPropertyGridItem* AddChoices(CPropertyGridItem* parent, CPropertyGridItem::Kind kind, int id,
                                         int* member, const QStringList& captions);
    static CPropertyGridItem* AddFont(CPropertyGridItem* parent, int id, const LogFontRecord& font,
                                      int captionId = 0);
    static CPropertyGridItem* AddColoredText(CPropertyGridItem* parent, int id, QString* member,
                                             int colorIndex);
    // A choice item with the colour options (AddColorOptions) bound to `member`.
    static CPropertyGridItem* AddColor(const CLedAreaObj& area, CPropertyGridItem* parent, int id,
                                       int* member, int count, int captionId = 0);

    // One play-list entry under the grid's category TextId::kFileList; null when the grid has none.
    static CPropertyGridItem* AddFileListItem(CLedAreaObj& area, CPropertyGrid* grid, const QString& name,
                                              CLedFileItem* entry);
    // Every entry, oldest first; the preview then shows the oldest.
    static void AddFileListItems(CLedAreaObj& area, CPropertyGridItem* category);
    // Items TextId::kStartX to TextId::kHeight show the area's rectangle.
    static void UpdateGeometryItems(const CLedAreaObj& area, CPropertyGrid* grid);

    // The common first step of every kind's value handler: marks the document modified and
    // corrects the geometry; true for the four geometry items and the border check box.
    static bool OnBaseValueChanged(CLedAreaObj& area, CPropertyGridItem* item);
    // The common last step: the preview plays or shows the area's content again.
    static void RefreshPreview(CLedAreaObj& area);

    // The last step of the handlers of kinds whose preview measures its content: the preview
    // re-measures (fit: sizes the area to its content), the geometry items of the property
    // pane's grid follow the area, and the preview shows the content again.
    static void RefitPreview(CLedAreaObj& area, bool fit);

    // The property pane's play-list commands, on the selected item of the grid.
    static void RemoveSelectedFile(CLedAreaObj& area, CPropertyGrid* grid);
    static void MoveSelectedFileDown(CLedAreaObj& area, CPropertyGrid* grid);
    static void MoveSelectedFileUp(CLedAreaObj& area, CPropertyGrid* grid);

    // Whether the design surface is playing its previews (set by the design surface).
    static bool IsPreviewing();
    static void SetPreviewing(bool previewing);

private:
    static void MoveSelectedFile(CLedAreaObj& area, CPropertyGrid* grid, int step);
};
