// The screen tree, its editing, the clipboard form and the property pane, driven on the
// offscreen platform.
#include "common/TempHome.h"
#include "editors/PropertyGridWidget.h"
#include "model/KorvelantisDoc.h"
#include "model/LedAreaObj.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/PropertyGrid.h"
#include "model/PropertyGridItem.h"
#include "platform/Archive.h"
#include "shell/AreaKinds.h"
#include "shell/LedPropertyGrid.h"
#include "shell/LedScreenPane.h"
#include "shell/ObjClipboard.h"

#include <QBuffer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

QByteArray Bytes(CObjHolder& obj)
{
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    CArchive ar(&b, CArchive::store);
    obj.Serialize(ar);
    ar.Flush();
    return bytes;
}

struct PaneFixture : ::testing::Test
{
    TempHome home;
    CKorvelantisDoc doc;
    CLedScreenPane pane;
    QList<std::pair<int, int>> codes;
    QStringList toasts;

    void SetUp() override
    {
        doc.OnNewDocument();
        pane.SetDocument(&doc);
        QObject::connect(&pane, &CLedScreenPane::statusCode, [this](int id, int code) {
            codes.append({id, code});
        });
        QObject::connect(&pane, &CLedScreenPane::toast, [this](const QString& t) { toasts.append(t); });
    }
    QTreeWidget* tree() { return pane.Tree(); }
    CLedScreenObj* screen() { return doc.m_listScreens.GetHead(); }
    void select(CObjHolder* obj) { tree()->setCurrentItem(static_cast<QTreeWidgetItem*>(obj->m_hTreeItem)); }
};

} // namespace

TEST_F(PaneFixture, RebuildShowsScreensAndProgramsOldestFirstAndNumbersScreens)
{
    auto* b = new CLedScreenObj("B", 64, 32);
    doc.m_listScreens.AddHead(b); // B is newer than the default screen
    b->AddNewProgram();
    b->AddNewProgram();
    pane.SetScreenList(&doc.m_listScreens);
    ASSERT_EQ(tree()->topLevelItemCount(), 2);
    EXPECT_EQ(tree()->topLevelItem(1)->text(0), "B");
    EXPECT_EQ(doc.m_listScreens.GetTail()->m_nScreenNo, 1);
    EXPECT_EQ(b->m_nScreenNo, 2);
    QTreeWidgetItem* bn = tree()->topLevelItem(1);
    ASSERT_EQ(bn->childCount(), 2);
    EXPECT_EQ(CLedScreenPane::ObjectOf(bn->child(0)), b->m_programs.GetTail()); // oldest first
    EXPECT_EQ(tree()->currentItem(), tree()->topLevelItem(0));
}

TEST_F(PaneFixture, ProgramLimitAreaLimitsAndNextSelectionAfterDelete)
{
    pane.SetScreenList(&doc.m_listScreens);
    CLedScreenObj* s = screen();
    select(s);
    const int max = s->GetMaxProgramCount();
    while (s->m_programs.GetCount() < max)
        pane.AddProgram();
    EXPECT_EQ(s->m_programs.GetHead()->m_strName, QString::fromUtf16(u"节目") + QString::number(max - 1));
    EXPECT_TRUE(codes.isEmpty());
    select(s);
    pane.AddProgram();
    EXPECT_EQ(s->m_programs.GetCount(), max);
    ASSERT_EQ(codes.size(), 1);
    EXPECT_EQ(codes[0], std::make_pair(s->GetScreenId(), 4));

    // A screen node has no target program.
    select(s);
    pane.AddArea(AREA_TEXT);
    EXPECT_EQ(codes.last(), std::make_pair(0, 8));

    CLedProgramObj* p = s->m_programs.GetTail();
    select(p);
    const int limit = p->GetMaxAreasOfType(AREA_TEXT);
    for (int i = 0; i < limit; ++i) {
        select(p);
        pane.AddArea(AREA_TEXT);
    }
    EXPECT_EQ(p->CountAreasOfType(AREA_TEXT), limit);
    select(p);
    pane.AddArea(AREA_TEXT);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0], QString::fromUtf16(u" 节目只能添加%1个字幕区域!").arg(limit));

    // Deleting the last area of a program selects the program; a middle program selects the next.
    const int areas = p->m_areas.GetCount();
    QTreeWidgetItem* pn = static_cast<QTreeWidgetItem*>(p->m_hTreeItem);
    QTreeWidgetItem* previous = pn->child(pn->childCount() - 2);
    tree()->setCurrentItem(pn->child(pn->childCount() - 1));
    pane.DeleteSelected();
    EXPECT_EQ(p->m_areas.GetCount(), areas - 1);
    EXPECT_EQ(tree()->currentItem(), previous);
    QTreeWidgetItem* sn = static_cast<QTreeWidgetItem*>(s->m_hTreeItem);
    QTreeWidgetItem* after = sn->child(2);
    tree()->setCurrentItem(sn->child(1));
    pane.DeleteSelected();
    EXPECT_EQ(tree()->currentItem(), after);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(PaneFixture, DeleteNextSelectionLastChildGoesToPreviousOrParent)
{
    pane.SetScreenList(&doc.m_listScreens);
    CLedProgramObj* p = screen()->m_programs.GetHead();
    select(p);
    pane.AddArea(AREA_CLOCK);
    select(p);
    pane.AddArea(AREA_DATE);
    QTreeWidgetItem* pn = static_cast<QTreeWidgetItem*>(p->m_hTreeItem);
    QTreeWidgetItem* first = pn->child(0);
    tree()->setCurrentItem(pn->child(1));
    pane.DeleteSelected();
    EXPECT_EQ(tree()->currentItem(), first);
    pane.DeleteSelected();
    EXPECT_EQ(tree()->currentItem(), pn);
    EXPECT_TRUE(p->m_areas.IsEmpty());
}

TEST_F(PaneFixture, CopyPasteEveryAreaKindRoundTripsByteExact)
{
    pane.SetScreenList(&doc.m_listScreens);
    CLedScreenObj* s = screen();
    s->SetCardModel(12); // a model with every kind
    for (int type = 0; type <= 9; ++type) {
        select(s);
        pane.AddProgram();
        CLedProgramObj* p = s->m_programs.GetHead();
        select(p);
        pane.AddArea(type);
        ASSERT_EQ(p->m_areas.GetCount(), 1) << type;
        CLedAreaObj* a = p->m_areas.GetHead();
        a->m_nX = 3;
        const QByteArray before = Bytes(*a);
        select(a);
        pane.CopySelected();
        select(s);
        pane.AddProgram();
        CLedProgramObj* p2 = s->m_programs.GetHead();
        select(p2);
        pane.Paste();
        ASSERT_EQ(p2->m_areas.GetCount(), 1) << type;
        CLedAreaObj* pasted = p2->m_areas.GetHead();
        EXPECT_EQ(pasted->m_nTypeCode, type);
        // Same bytes but the new name (the kind's word and the count before it).
        pasted->m_strName = a->m_strName;
        EXPECT_EQ(Bytes(*pasted), before) << type;
        select(p2);
        pane.DeleteSelected();
        select(p);
        pane.DeleteSelected();
    }
}

TEST_F(PaneFixture, PasteAreaOnScreenNodeIsRefusedAndWrongDataIsRefused)
{
    pane.SetScreenList(&doc.m_listScreens);
    CLedProgramObj* p = screen()->m_programs.GetHead();
    select(p);
    pane.AddArea(AREA_TEXT);
    select(p->m_areas.GetHead());
    pane.CopySelected();
    select(screen());
    pane.Paste();
    EXPECT_EQ(codes.last(), std::make_pair(0, 8));
    EXPECT_EQ(p->m_areas.GetCount(), 1);

    QByteArray data = CObjClipboard::Encode(*p->m_areas.GetHead());
    int kind = -1;
    QString error;
    EXPECT_TRUE(CObjClipboard::Decode(data, &kind, &error));
    QByteArray wrongVersion = data;
    wrongVersion[4] = 9;
    EXPECT_FALSE(CObjClipboard::Decode(wrongVersion, &kind, &error));
    QByteArray wrongKind = data;
    wrongKind[6] = 101; // claims a program: the bytes of a text area do not read as one
    EXPECT_FALSE(CObjClipboard::Decode(wrongKind, &kind, &error));
    wrongKind[6] = 55;
    EXPECT_FALSE(CObjClipboard::Decode(wrongKind, &kind, &error));
    EXPECT_FALSE(CObjClipboard::Decode(data.left(12), &kind, &error));
    EXPECT_FALSE(CObjClipboard::Decode("junk", &kind, &error));
}

TEST_F(PaneFixture, ShareAppendsOrReplacesUpToTheLimit)
{
    auto* t = new CLedScreenObj("T", 64, 32);
    doc.m_listScreens.AddHead(t);
    t->AddNewProgram();
    CLedScreenObj* src = doc.m_listScreens.GetTail();
    src->AddNewProgram(); // 2 programs
    pane.SetScreenList(&doc.m_listScreens);
    select(src);
    pane.SharePrograms({t}, false);
    EXPECT_EQ(t->m_programs.GetCount(), 3);
    EXPECT_EQ(t->m_programs.GetHead()->m_strName, QString::fromUtf16(u"节目2"));
    select(src);
    pane.SharePrograms({t}, true);
    ASSERT_EQ(t->m_programs.GetCount(), 2);
    EXPECT_EQ(t->m_programs.GetTail()->m_strName, QString::fromUtf16(u"节目0"));
    EXPECT_EQ(t->m_programs.GetHead()->m_strName, QString::fromUtf16(u"节目1"));
    EXPECT_EQ(t->m_programs.GetHead()->m_pScreen, t);
    EXPECT_EQ(src->m_programs.GetCount(), 2);
}

TEST_F(PaneFixture, SelectionDrivesTheGridAndAnEditReachesTheObject)
{
    CLedPropertyGrid grid;
    grid.SetDocument(&doc);
    QObject::connect(&pane, &CLedScreenPane::currentObjectChanged, &grid, &CLedPropertyGrid::ShowObject);
    pane.SetScreenList(&doc.m_listScreens);
    CLedProgramObj* p = screen()->m_programs.GetHead();
    select(p);
    EXPECT_EQ(grid.CurrentObject(), p);
    CPropertyGridItem* name = grid.Grid()->FindItem(4011);
    ASSERT_NE(name, nullptr);
    ASSERT_NE(grid.GridWidget()->RowOf(name), nullptr);
    doc.SetModifiedFlag(false);
    grid.GridWidget()->setCurrentItem(grid.GridWidget()->RowOf(name));
    EXPECT_FALSE(doc.IsModified()); // selecting is no edit
    EXPECT_TRUE(grid.GridWidget()->CommitValue(name, "Morning"));
    EXPECT_EQ(p->m_strName, "Morning");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(grid.GridWidget()->RowOf(name)->text(1), "Morning");
    select(screen());
    EXPECT_EQ(grid.CurrentObject(), screen());
}
