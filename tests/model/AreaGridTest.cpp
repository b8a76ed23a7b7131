/*
 * Checks how areas fill a property grid and how an edit in that grid travels back to the area.
 * Most tests put an area on a fixture screen, call FillPropertyGrid, set a value on a grid item
 * and then pass the item to OnPropertyValueChanged, which corrects the value, stores it and
 * notifies the preview. The order matters: SetValue only changes the item and what is bound to it,
 * while corrections and preview calls come from the handler. A recording preview window logs its
 * calls as words in one string, so a test can compare both which calls came and their order. The
 * effect lists and colour options are tested through their helper functions, without a filled
 * grid.
 */
#include "ModelFixture.h"
#include "model/AreaChoices.h"
#include "model/AreaKindTable.h"
#include "model/AreaPreviewWindow.h"
#include "model/KorvelantisDoc.h"
#include "model/LedAreaPropertyGrid.h"
#include "model/LedFileItem.h"
#include "model/LedPicObj.h"
#include "model/LedTextObj.h"
#include "model/LedVideoObj.h"
#include "model/PropertyGrid.h"
#include "model/PropertyGridItem.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using G = CLedAreaPropertyGrid;
using K = CPropertyGridItem::Kind;

// Preview window that draws nothing and logs what it is told. DrawContent, FitToContent and
// DetachArea leave no word in the log, so an exact comparison of the calls says nothing about
// them.
struct RecordingWindow : IAreaPreviewWindow
{
    void DrawContent() override {}
    void RefreshContent() override { calls += "refresh "; }
    void StartPlay(int) override { calls += "start "; }
    void StopPlay(int) override { calls += "stop "; }
    void FitToContent() override {}
    void SetCurrentFile(CLedFileItem* item) override { current = item; }
    // The two directions get different words. The trailing space keeps them apart in a search:
    // "sync " does not occur in "syncToArea ".
    void SyncAreaRect(bool toArea) override { calls += toArea ? "syncToArea " : "sync "; }
    void Invalidate() override { calls += "invalidate "; }
    QSize GetClientSize() const override { return QSize(16, 16); }
    void DetachArea() override {}
    std::string calls;
    CLedFileItem* current = nullptr;
};

// The items under a parent as "id:kind" (children in brackets).
std::string Shape(const CPropertyGridItem* parent)
{
    std::string s;
    for (int i = 0; i < parent->GetChildCount(); ++i) {
        const CPropertyGridItem* c = parent->GetChild(i);
        // The kind is printed as its enum number, so reordering CPropertyGridItem::Kind changes
        // the expected strings of these tests.
        s += std::to_string(c->GetID()) + ":" + std::to_string(int(c->GetKind()));
        // A play list entry is printed without its children when reached from its parent. Called
        // on the entry itself, Shape still lists them, which is how the picture area test checks
        // them.
        if (c->GetChildCount() && c->GetID() != G::kIdFileItem)
            s += "[" + Shape(c) + "]";
        s += " ";
    }
    return s;
}

CLedFileItem* AddEntry(CLedAreaObj* area, const char* path)
{
    auto* item = new CLedFileItem(QString::fromUtf8(path), nullptr, area->GetCardSeries(), 0);
    item->m_strName = QString::fromUtf8(path);
    // The newest entry goes to the head, so index 0 is the last one added. The grid shows the
    // reverse, oldest first, and tests that compare the two have to walk the list backwards.
    area->m_fileList.AddHead(item);
    return item;
}

} // namespace

TEST(AreaGrid, EffectListsPerSeriesAndModel)
{
    struct Case
    {
        // value2 is the text id at position 2 and last is the final one. The position is also the
        // number stored for the effect: the text area test chooses the text at position 6 and
        // finds 6 in m_nEffect. Inserting a text in the middle would therefore shift the meaning
        // of stored values.
        int series, model, count, value2, last;
    } const cases[] = {
        {0, 2, 17, 4110, 4124}, {0, 8, 17, 4110, 4124},  {0, 5, 43, 4110, 4156},
        {1, 17, 30, 4111, 66},  {1, 16, 51, 4111, 4155}, {2, 40, 51, 4111, 4155},
    };
    for (const Case& c : cases) {
        const std::vector<int> ids = CAreaChoices::EffectTextIds(c.series, c.model);
        // Has to stop the test on a wrong count, because indexing position 2 or calling back() on
        // a list that is too short is undefined.
        ASSERT_EQ(int(ids.size()), c.count) << c.series << "/" << c.model;
        EXPECT_EQ(ids[2], c.value2);
        EXPECT_EQ(ids.back(), c.last);
        for (int id : ids)
            EXPECT_FALSE(LoadStr(id).isEmpty()) << id;
    }
}

TEST(AreaGrid, PictureAreaItemsAndChoices)
{
    RecordingWindow window;         // outlives the screen, whose programs detach it
    ScreenFixture f(5, 480, 64, 0); // series 0, single colour
    auto* pic = f.Add(new CLedPicObj(QStringLiteral("图片区")), 0, 0, 64, 32);
    CLedFileItem* older = AddEntry(pic, "/x/a.bmp");
    AddEntry(pic, "/x/b.rtf");
    AddEntry(pic, "/x/c.gif");
    pic->m_pPreviewWnd = &window;

    CPropertyGrid grid;
    pic->FillPropertyGrid(&grid);
    ASSERT_EQ(grid.GetCategoryCount(), 2);
    const CPropertyGridItem* main = grid.GetCategory(0);
    EXPECT_EQ(main->GetCaption(), QStringLiteral("图片区"));
    // Reads as id:kind, with children in brackets. Here 4011 is the name, 4104 the coordinates
    // with their four numbers, and 4335 the border with its three settings. Id 4105 occurs under
    // the border and again under each play list entry, so an id alone does not always name one
    // item.
    EXPECT_EQ(Shape(main), "4011:1 4104:0[4091:2 4092:2 4093:2 4094:2 ] 4335:5[4105:3 4501:3 4505:3 ] ");
    const CPropertyGridItem* files = grid.GetCategory(1);
    EXPECT_EQ(files->GetID(), G::kIdFileList);
    ASSERT_EQ(files->GetChildCount(), 3);
    // Oldest first, with one button per kind and the effect items under each.
    struct Row
    {
        const char* path;
        int button;
    } const rows[] = {{"/x/a.bmp", G::kButtonPicture}, {"/x/b.rtf", G::kButtonRichText}, {"/x/c.gif", 0}};
    for (int i = 0; i < 3; ++i) {
        const CPropertyGridItem* it = files->GetChild(i);
        EXPECT_EQ(it->GetID(), G::kIdFileItem);
        EXPECT_EQ(it->GetValue(), QString::fromUtf8(rows[i].path));
        EXPECT_TRUE(it->IsReadOnly());
        // Colours keep red in the low byte: 0x0000FF is red, 0xFF0000 is blue and 0x00FFFF is
        // yellow.
        EXPECT_EQ(it->GetCaptionColor(), 0x0000FFu);
        if (rows[i].button) {
            ASSERT_EQ(it->GetInplaceButtons().size(), 1u);
            EXPECT_EQ(it->GetInplaceButtons()[0].id, rows[i].button);
        } else {
            EXPECT_TRUE(it->GetInplaceButtons().empty());
        }
        EXPECT_EQ(Shape(it), "4105:3 4106:3 4107:2 ");
        // The same 43 effects that the effect list test expects for series 0, model 5, which is
        // the screen built above.
        EXPECT_EQ(it->GetChild(0)->GetOptions().size(), 43u);
    }
    // Filling the grid also hands the preview its current file: the oldest entry, which is the
    // first row of the grid but the last element of the list.
    EXPECT_EQ(window.current, older);

    // Speed choices "1".."64" store 0..63; the border speed stores 1..64.
    const auto& speed = files->GetChild(0)->GetChild(1)->GetOptions();
    ASSERT_EQ(speed.size(), 64u);
    EXPECT_EQ(speed.front().caption, QStringLiteral("1"));
    EXPECT_EQ(speed.front().value, 0);
    EXPECT_EQ(speed.back().value, 63);
    const auto& borderSpeed = grid.FindItem(G::kIdBorderSpeed)->GetOptions();
    EXPECT_EQ(borderSpeed.front().value, 1);
    EXPECT_EQ(borderSpeed.back().value, 64);
    EXPECT_EQ(grid.FindItem(G::kIdBorderSpeed)->GetCaptionColor(), 0xFF0000u);
}

TEST(AreaGrid, ColourOptionsBySceenColourType)
{
    for (int colorType : {0, 1}) {
        ScreenFixture f(16, 64, 32, colorType);
        auto* pic = f.Add(new CLedPicObj(QStringLiteral("p")), 0, 0, 16, 16);
        CPropertyGrid grid;
        CPropertyGridItem* item =
            grid.AddCategory(QStringLiteral("c"))->AddChild(K::kindChoice, 4099, "颜色");
        // The colour goes in by pointer so that it can be corrected. Four options are requested
        // with colour 2 chosen; a single-colour screen offers only one, so the choice falls back
        // to 0, while a double-colour screen keeps 2.
        int colour = 2;
        G::AddColorOptions(*pic, item, 4, &colour);
        if (colorType == 0) {
            ASSERT_EQ(item->GetOptions().size(), 1u);
            EXPECT_EQ(colour, 0);
        } else {
            ASSERT_EQ(item->GetOptions().size(), 4u);
            EXPECT_EQ(item->GetOptions()[3].caption, LoadStr(4192));
            EXPECT_EQ(colour, 2);
        }
        // Compared after the correction: the image must follow the colour that was kept, not the
        // one passed in.
        EXPECT_EQ(item->GetImageIndex(), colour);
    }
}

TEST(AreaGrid, GeometryCorrections)
{
    // The screen is 480 x 64 and the area starts as 64 x 16 at 0,0. A position is limited so that
    // the area still fits: x 450 becomes 480 - 64 = 416 and y 60 becomes 64 - 16 = 48. A size is
    // limited by the screen, so width 999 gives 480, and width 0 is raised to 16.
    struct Case
    {
        int id;
        int entered;
        int x, y, w, h; // afterwards
    } const cases[] = {
        {G::kIdX, -5, 0, 0, 64, 16},      {G::kIdX, 450, 416, 0, 64, 16},    {G::kIdX, 100, 100, 0, 64, 16},
        {G::kIdWidth, 0, 0, 0, 16, 16},   {G::kIdWidth, 999, 0, 0, 480, 16}, {G::kIdY, 60, 0, 48, 64, 16},
        {G::kIdHeight, -1, 0, 0, 64, 16}, {G::kIdHeight, 80, 0, 0, 64, 64},
    };
    for (const Case& c : cases) {
        RecordingWindow window; // outlives the screen, whose programs detach it
        ScreenFixture f(16, 480, 64);
        auto* pic = f.Add(new CLedPicObj(QStringLiteral("p")), 0, 0, 64, 16);
        pic->m_pPreviewWnd = &window;
        CPropertyGrid grid;
        pic->FillPropertyGrid(&grid);
        CPropertyGridItem* item = grid.FindItem(c.id);
        // The item accepts numbers outside the range; limiting them is the handler's work.
        ASSERT_TRUE(item->SetValue(QString::number(c.entered)));
        EXPECT_EQ(pic->OnPropertyValueChanged(item), 1);
        EXPECT_EQ(pic->m_nX, c.x) << c.id << " " << c.entered;
        EXPECT_EQ(pic->m_nY, c.y) << c.id << " " << c.entered;
        EXPECT_EQ(pic->m_nWidth, c.w) << c.id << " " << c.entered;
        EXPECT_EQ(pic->m_nHeight, c.h) << c.id << " " << c.entered;
        // The corrected number must also be written back to the item, or the grid would go on
        // showing what the user typed.
        EXPECT_EQ(item->GetIntValue(), c.id == G::kIdX       ? c.x
                                       : c.id == G::kIdY     ? c.y
                                       : c.id == G::kIdWidth ? c.w
                                                             : c.h);
        // SyncAreaRect comes first, called with false, so the window has the new rectangle before
        // it refreshes and repaints.
        EXPECT_EQ(window.calls, "sync refresh invalidate ");
    }
}

// Every kind starts its category with the name, the coordinates and the border; a geometry
// edit is corrected to the screen for each of them and the preview takes the new rectangle.
TEST(AreaGrid, EveryKindStartsWithNameCoordinatesAndBorder)
{
    for (const AreaKind& kind : AreaKindTable()) {
        SCOPED_TRACE(kind.typeCode);
        // A new document for each kind, so a mark left by the edit of an earlier kind cannot
        // satisfy the check at the end.
        CKorvelantisDoc doc; // receives the modified mark
        RecordingWindow window;
        ScreenFixture f(16, 480, 64);
        auto* area = f.Add(MakeArea(kind.typeCode, QStringLiteral("a"), 1), 0, 0, 64, 16);
        area->m_pPreviewWnd = &window;
        CPropertyGrid grid;
        area->FillPropertyGrid(&grid);
        ASSERT_GT(grid.GetCategoryCount(), 0);
        const CPropertyGridItem* category = grid.GetCategory(0);
        ASSERT_GE(category->GetChildCount(), 3);
        EXPECT_EQ(category->GetChild(0)->GetID(), G::kIdName);
        EXPECT_EQ(category->GetChild(1)->GetID(), G::kIdCoordinates);
        EXPECT_EQ(category->GetChild(2)->GetID(), G::kIdBorder);
        EXPECT_EQ(category->GetChild(2)->GetValue(), LoadStr(TextId::kGridNo)); // the language's word
        CPropertyGridItem* x = grid.FindItem(G::kIdX);
        ASSERT_TRUE(x->SetValue(QStringLiteral("450")));
        area->OnPropertyValueChanged(x);
        EXPECT_EQ(area->m_nX, 416);
        EXPECT_EQ(area->m_nWidth, 64); // the user's size stays; the content does not refit it
        // Only the presence of the sync is required here; the full call sequence is checked for a
        // picture area in the geometry test.
        EXPECT_NE(window.calls.find("sync "), std::string::npos);
        EXPECT_TRUE(doc.IsModified());
    }
    // Check boxes take the words of the language back, and the plain forms.
    CPropertyGridItem item(CPropertyGridItem::kindBool, 1, QStringLiteral("b"));
    int value = 0;
    // The item writes straight into the bound int, so no handler is needed. Whatever form was
    // typed, reading it back gives the word of the language: "True" stores 1 and reads as the text
    // of kGridYes.
    item.BindInt(&value);
    for (const auto& [text, expected] : {std::pair{LoadStr(TextId::kGridYes), 1},
                                         {LoadStr(TextId::kGridNo), 0},
                                         {QStringLiteral("True"), 1},
                                         {QStringLiteral("0"), 0}}) {
        ASSERT_TRUE(item.SetValue(text)) << text.toStdString();
        EXPECT_EQ(value, expected) << text.toStdString();
        EXPECT_EQ(item.GetValue(), LoadStr(expected ? TextId::kGridYes : TextId::kGridNo));
    }
    EXPECT_FALSE(item.SetValue(QStringLiteral("maybe")));
}

TEST(AreaGrid, WhichChangesRefreshThePreview)
{
    RecordingWindow window; // outlives the screen, whose programs detach it
    ScreenFixture f(16, 480, 64);
    auto* pic = f.Add(new CLedPicObj(QStringLiteral("p")), 0, 0, 64, 16);
    AddEntry(pic, "/x/a.bmp");
    pic->m_pPreviewWnd = &window;
    CPropertyGrid grid;
    pic->FillPropertyGrid(&grid);

    CPropertyGridItem* border = grid.FindItem(G::kIdBorder);
    border->SetValue(QStringLiteral("1"));
    pic->OnPropertyValueChanged(border);
    EXPECT_EQ(window.calls, "refresh invalidate ");
    window.calls.clear();
    CPropertyGridItem* entry = grid.FindItem(G::kIdFileList)->GetChild(0);
    // The border's mode and the entry's effect and speed are reported to the handler without a new
    // value; for a picture area none of them may touch the preview.
    for (CPropertyGridItem* item : {border->GetChild(0), entry->GetChild(0), entry->GetChild(1)})
        pic->OnPropertyValueChanged(item);
    EXPECT_EQ(window.calls, "");
    // A stay time is clamped to a byte.
    CPropertyGridItem* stay = entry->GetChild(2);
    stay->SetValue(QStringLiteral("300"));
    pic->OnPropertyValueChanged(stay);
    EXPECT_EQ(pic->m_fileList.GetAt(0)->m_nStayTime, 255);
    // Previewing: stop and start instead of a refresh.
    G::SetPreviewing(true);
    pic->OnPropertyValueChanged(border);
    G::SetPreviewing(false);
    // The log was last found empty before the stay time edit and has not been cleared since, so
    // this also proves that the stay time made no preview call.
    EXPECT_EQ(window.calls, "stop start invalidate ");
}

TEST(AreaGrid, RemoveAndMovePlayListEntries)
{
    RecordingWindow window; // outlives the screen, whose programs detach it
    ScreenFixture f(16, 480, 64);
    auto* pic = f.Add(new CLedPicObj(QStringLiteral("p")), 0, 0, 64, 16);
    CLedFileItem* a = AddEntry(pic, "/x/a.bmp");
    CLedFileItem* b = AddEntry(pic, "/x/b.bmp");
    CLedFileItem* c = AddEntry(pic, "/x/c.bmp");
    pic->m_pPreviewWnd = &window;
    CPropertyGrid grid;
    pic->FillPropertyGrid(&grid);
    CPropertyGridItem* files = grid.FindItem(G::kIdFileList);
    // Gives the grid's order, a bar, then the list's order, both oldest first. Every move or
    // removal has to change both sides alike, since the grid rows and the play list are separate
    // sequences.
    const auto order = [&] {
        std::string s;
        for (int i = 0; i < files->GetChildCount(); ++i)
            s += files->GetChild(i)->GetValue().right(5).toStdString() + " ";
        s += "|";
        for (int i = pic->m_fileList.GetCount() - 1; i >= 0; --i) // oldest first
            s += " " + pic->m_fileList.GetAt(i)->m_strPath.right(5).toStdString();
        return s;
    };
    EXPECT_EQ(order(), "a.bmp b.bmp c.bmp | a.bmp b.bmp c.bmp");

    // Moving the first up or the last down changes nothing.
    grid.SetSelectedItem(files->GetChild(0));
    G::MoveSelectedFileUp(*pic, &grid);
    grid.SetSelectedItem(files->GetChild(2));
    G::MoveSelectedFileDown(*pic, &grid);
    EXPECT_EQ(order(), "a.bmp b.bmp c.bmp | a.bmp b.bmp c.bmp");
    grid.SetSelectedItem(files->GetChild(0));
    G::MoveSelectedFileDown(*pic, &grid);
    EXPECT_EQ(order(), "b.bmp a.bmp c.bmp | b.bmp a.bmp c.bmp");
    // The selection follows the moved entry. It is identified by the file item stored as item
    // data, not by its row, which has changed from 0 to 1.
    EXPECT_EQ(grid.GetSelectedItem()->GetItemData(), a);

    // Removing the last selects the new last; removing the first selects the new first.
    grid.SetSelectedItem(files->GetChild(2));
    G::RemoveSelectedFile(*pic, &grid);
    EXPECT_EQ(order(), "b.bmp a.bmp | b.bmp a.bmp");
    EXPECT_EQ(grid.GetSelectedItem()->GetItemData(), a);
    grid.SetSelectedItem(files->GetChild(0));
    G::RemoveSelectedFile(*pic, &grid);
    EXPECT_EQ(grid.GetSelectedItem()->GetItemData(), a);
    // Removals that leave an entry behind do not call the preview. Only the next one, which
    // empties the list, refreshes it; that call relies on the selection left by the removal before
    // it.
    EXPECT_EQ(window.calls, "");
    G::RemoveSelectedFile(*pic, &grid);
    EXPECT_EQ(order(), "|");
    EXPECT_EQ(window.calls, "refresh ");
    (void)b;
    (void)c;
}

TEST(AreaGrid, AnimationAreaItems)
{
    ScreenFixture f(16, 480, 64);
    auto* vid = f.Add(new CLedVideoObj(QStringLiteral("v")), 0, 0, 64, 16);
    CPropertyGrid grid;
    vid->FillPropertyGrid(&grid);
    ASSERT_EQ(grid.GetCategoryCount(), 1);
    EXPECT_EQ(Shape(grid.GetCategory(0)), "4011:1 4104:0[4091:2 4092:2 4093:2 4094:2 ] 4335:5[4105:3 4501:3 "
                                          "4505:3 ] 4106:3 4169:2 4170:2 4165:1 ");
    CPropertyGridItem* stay = grid.FindItem(G::kIdSpeed);
    stay->SetValue(QStringLiteral("5"));
    // Set through the binding alone, without the handler: choice "5" stores 4, because these
    // choices start at "1" for a stored 0.
    EXPECT_EQ(vid->m_nAnimStay, 4);
    // Frame count and file name cannot be typed; the file item offers an open button instead.
    EXPECT_TRUE(grid.FindItem(CLedVideoObj::kIdFrameCount)->IsReadOnly());
    const CPropertyGridItem* file = grid.FindItem(CLedVideoObj::kIdAnimFile);
    EXPECT_TRUE(file->IsReadOnly());
    ASSERT_EQ(file->GetInplaceButtons().size(), 1u);
    EXPECT_EQ(file->GetInplaceButtons()[0].id, CLedVideoObj::kButtonOpen);
}

namespace {

// The application's file dialog, answering with a fixed path.
struct FixedFileChooser : IAreaContentEditors
{
    QString ChooseFile(const QString&, const QString& filter, const QString&) override
    {
        // Appended rather than replaced, so the final text shows how many times the dialog was
        // asked as well as with which filter.
        filters += filter;
        return path;
    }
    QString EditRichText(CLedAreaObj*, const QString&, int, int) override { return {}; }
    QString EditTable(CLedAreaObj*, const QString&, int, int) override { return {}; }
    QString path;
    QString filters;
};

} // namespace

TEST(AreaGrid, TextAreaItemsEditsAndImport)
{
    RecordingWindow window;          // outlives the screen, whose programs detach it
    ScreenFixture f(16, 480, 64, 1); // packet series, double colour
    auto* text = f.Add(new CLedTextObj(QStringLiteral("字幕0"), 1), 0, 0, 64, 16);
    text->m_pPreviewWnd = &window;
    CPropertyGrid grid;
    text->FillPropertyGrid(&grid);
    ASSERT_EQ(grid.GetCategoryCount(), 1);
    const CPropertyGridItem* main = grid.GetCategory(0);
    EXPECT_EQ(main->GetCaption(), QStringLiteral("字幕0"));
    EXPECT_TRUE(main->IsExpanded());
    EXPECT_EQ(Shape(main), "4011:1 4104:0[4091:2 4092:2 4093:2 4094:2 ] 4335:5[4105:3 4501:3 4505:3 ] "
                           "4103:1 4158:9 4095:4 4098:8 4099:3 4157:0[4105:3 4106:3 4107:2 ] ");
    // This pointer is used until the end of the test, so the handler has to update the items in
    // place and must not refill the grid.
    CPropertyGridItem* content = grid.FindItem(4103);
    EXPECT_TRUE(content->IsMultiLine());
    EXPECT_EQ(content->GetValue(), QStringLiteral("字幕0")); // a new area shows its own name
    EXPECT_EQ(content->GetValueColor(), 0x0000FFu);
    EXPECT_EQ(content->GetValueBackColor(), 0u);
    EXPECT_EQ(grid.FindItem(4095)->GetOptions().size(), 2u);
    EXPECT_EQ(grid.FindItem(4099)->GetOptions().size(), 3u);
    EXPECT_EQ(grid.FindItem(4157)->GetChild(0)->GetOptions().size(), 51u);
    EXPECT_TRUE(grid.FindItem(4157)->IsExpanded());

    // Edits reach the members; the handler corrects and recolours.
    struct Edit
    {
        int id;
        QString value; // as typed or chosen
        // Points at the area's own member, so one loop can check every edit. Choices are entered
        // by their displayed text and stored by position; speed "9" stores 8, and stay times 300
        // and -4 are limited to 255 and 0.
        int* member;
        int expected;
    } const edits[] = {
        {4095, LoadStr(4097), &text->m_bMultiLine, 1},
        {4099, LoadStr(4102), &text->m_nColorIndex, 2},
        {4107, "300", &text->m_nStayTime, 255},
        {4107, "-4", &text->m_nStayTime, 0},
        {4106, "9", &text->m_nSpeed, 8},
        {4105, LoadStr(CAreaChoices::EffectTextIds(1, 16)[6]), &text->m_nEffect, 6},
    };
    for (const Edit& e : edits) {
        // The effect items are those of the effect category (the border has a mode item too).
        CPropertyGridItem* item = grid.FindItem(4157)->FindItem(e.id);
        if (!item)
            item = grid.FindItem(e.id);
        ASSERT_TRUE(item->SetValue(e.value)) << e.id;
        window.calls.clear();
        EXPECT_EQ(text->OnPropertyValueChanged(item), 1);
        EXPECT_EQ(*e.member, e.expected) << e.id << " " << e.value.toStdString();
        // Unlike in a picture area, effect, speed and stay time edits of a text area do refresh
        // the preview.
        EXPECT_EQ(window.calls, "refresh invalidate ") << e.id;
    }
    // The edit was made on item 4099, so the handler must carry the new colour over to the content
    // item as well.
    EXPECT_EQ(content->GetValueColor(), 0x00FFFFu); // yellow after the colour edit
    EXPECT_EQ(grid.FindItem(4099)->GetImageIndex(), 2);
    ASSERT_TRUE(content->SetValue(QStringLiteral("line1\nline2")));
    text->OnPropertyValueChanged(content);
    EXPECT_EQ(text->m_strText, QStringLiteral("line1\nline2"));
    // A font is not set as text: the record is copied, changed and handed over with SetFontValue.
    // The negative height is the Windows form for a character height and must arrive with its
    // sign.
    LogFontRecord font = text->m_logFont;
    font.lf.lfHeight = -24;
    grid.FindItem(4098)->SetFontValue(font);
    text->OnPropertyValueChanged(grid.FindItem(4098));
    EXPECT_EQ(text->m_logFont.lf.lfHeight, -24);

    // The open button imports a text file's lines without line breaks; cancelling keeps the text.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("t.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Mixes both line endings on purpose; the file is opened without text translation, so these
    // exact bytes are stored. Each ending is dropped without a space in its place, which joins the
    // lines to "abcdef".
    file.write("abc\r\ndef\n");
    // Closing writes out the buffered bytes, which the import needs because it opens the file by
    // name.
    file.close();
    FixedFileChooser chooser;
    SetAreaContentEditors(&chooser);
    CPropertyGridItem* open = grid.FindItem(4158);
    // An empty path is how the chooser reports that the user cancelled.
    chooser.path.clear();
    text->OnPropertyValueChanged(open);
    EXPECT_EQ(text->m_strText, QStringLiteral("line1\nline2"));
    chooser.path = file.fileName();
    text->OnPropertyValueChanged(open);
    // The registered pointer refers to a local object, so it is taken back before the chooser goes
    // out of scope.
    SetAreaContentEditors(nullptr);
    EXPECT_EQ(text->m_strText, QStringLiteral("abcdef"));
    EXPECT_EQ(content->GetValue(), QStringLiteral("abcdef"));
    // The filter appears twice because the cancelled attempt asked for a file too.
    EXPECT_EQ(chooser.filters, QStringLiteral("(*.txt)(*.txt)"));
}
