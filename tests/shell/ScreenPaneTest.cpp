// The screen tree, its editing, the clipboard form and the property pane, driven on the
// offscreen platform.
#include "common/TempHome.h"
#include "forms/PropertyGridWidget.h"
#include "model/AreaKindTable.h"
#include "model/KorvelantisDoc.h"
#include "model/LedAreaObj.h"
#include "model/LedAreaPropertyGrid.h"
#include "model/LedFileItem.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/LedTextObj.h"
#include "model/PropertyGrid.h"
#include "model/PropertyGridItem.h"
#include "platform/Archive.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"
#include "shell/LedPropertyGrid.h"
#include "shell/LedScreenCopyObjDlg.h"
#include "shell/LedScreenPane.h"
#include "shell/ObjClipboard.h"
#include "shell/ProgramShare.h"

#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <QBuffer>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Runs the object's own Serialize into memory, so that two objects can be compared by everything
// they would store and not field by field.
QByteArray Bytes(CObjHolder& obj)
{
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    CArchive ar(&b, CArchive::store);
    obj.Serialize(ar);
    // Flushed by hand because the array is returned while the archive is still alive; bytes left
    // waiting in it would be absent from the result.
    ar.Flush();
    return bytes;
}

// Member order matters here: the temporary home is built before the document and the pane and
// destroyed after them, and the pane goes before the document it was given in SetUp. The two lists
// record what the pane reports through its signals, in order of arrival.
struct PaneFixture : ::testing::Test
{
    TempHome home;
    CKorvelantisDoc doc;
    CLedScreenPane pane;
    QList<std::pair<int, int>> codes;
    QStringList toasts;

    // OnNewDocument leaves one default screen with one program, which the tests build on. The tree
    // itself is not filled here: a test first arranges its screens and then calls SetScreenList,
    // since nodes exist only from that call on.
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
    // New screens are added at the head, so this is the default screen only while no test has
    // added another. Tests that do add one take the default screen from GetTail() instead.
    CLedScreenObj* screen() { return doc.m_listScreens.GetHead(); }
    // The object keeps its node as an untyped pointer, so the object must already have a node.
    // Screens and programs get theirs from SetScreenList, areas only once their program's nodes
    // have been made.
    void select(CObjHolder* obj) { tree()->setCurrentItem(static_cast<QTreeWidgetItem*>(obj->m_hTreeItem)); }
};

} // namespace

TEST_F(PaneFixture, RebuildShowsScreensAndProgramsOldestFirstAndNumbersScreens)
{
    // The lists hold the newest at the head, while the tree runs the other way. With the default
    // screen at the tail and B at the head, the default screen takes row 0 and number 1, and B
    // takes row 1 and number 2.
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
    // A rebuild also chooses a current node, the first screen, so the pane is not left without a
    // selection.
    EXPECT_EQ(tree()->currentItem(), tree()->topLevelItem(0));
}

// A program's area nodes are made when it is first expanded, or when one of its areas is
// selected from elsewhere (the design surface); until then the program shows its expander.
TEST_F(PaneFixture, AreaNodesAreMadeWhenTheirProgramIsExpandedOrAnAreaSelected)
{
    CLedProgramObj* p = screen()->m_programs.GetHead();
    auto* a = new CLedTextObj(QStringLiteral("a"), 1);
    auto* b = new CLedTextObj(QStringLiteral("b"), 1);
    p->m_areas.AddHead(a);
    p->m_areas.AddHead(b);
    a->m_hTreeItem = reinterpret_cast<void*>(quintptr(0x10)); // a stale node of an earlier tree
    pane.SetScreenList(&doc.m_listScreens);
    auto* pn = static_cast<QTreeWidgetItem*>(p->m_hTreeItem);
    // The program has two areas but no child nodes yet. Qt draws no expander for an item without
    // children by default, so the policy has to force one, or the user could not open the program.
    EXPECT_EQ(pn->childCount(), 0);
    EXPECT_EQ(pn->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    // The rebuild must clear node pointers even for areas it makes no node for. Left at 0x10, the
    // pointer would look like an existing node, and selecting the area would use it as one.
    EXPECT_EQ(a->m_hTreeItem, nullptr);
    // The areas were put straight into the list, without the pane's AddArea; after the rebuild
    // they still have to know the program they belong to.
    EXPECT_EQ(a->m_pProgram, p);
    pn->setExpanded(true);
    ASSERT_EQ(pn->childCount(), 2);
    EXPECT_EQ(CLedScreenPane::ObjectOf(pn->child(0)), a); // oldest first
    EXPECT_EQ(a->m_hTreeItem, pn->child(0));

    // The second rebuild throws the expanded nodes away, so SelectObject starts from a program
    // without area nodes and has to make them itself before it can select b.
    pane.SetScreenList(&doc.m_listScreens);
    pane.SelectObject(b);
    EXPECT_EQ(pane.GetSelectedObject(), b);
    // The rebuild replaced the program's node, so the pointer fetched earlier no longer counts and
    // is read again from the object.
    pn = static_cast<QTreeWidgetItem*>(p->m_hTreeItem);
    EXPECT_EQ(pn->childCount(), 2);
    pane.SelectObject(b); // made once
    EXPECT_EQ(pn->childCount(), 2);
}

TEST_F(PaneFixture, ProgramLimitAreaLimitsAndNextSelectionAfterDelete)
{
    pane.SetScreenList(&doc.m_listScreens);
    CLedScreenObj* s = screen();
    select(s);
    const int max = s->GetMaxProgramCount();
    while (s->m_programs.GetCount() < max)
        pane.AddProgram();
    // A new program is named by the number of programs already there, counted from 0. The one that
    // fills the screen therefore ends in max - 1: with a limit of 8 it would be 节目7.
    EXPECT_EQ(s->m_programs.GetHead()->m_strName, QString::fromUtf16(u"节目") + QString::number(max - 1));
    EXPECT_TRUE(codes.isEmpty());
    select(s);
    // One add beyond the limit changes nothing in the list and reports code 4 with the screen's
    // id. StatusCodeText turns that code into the message about the largest number of programs.
    pane.AddProgram();
    EXPECT_EQ(s->m_programs.GetCount(), max);
    ASSERT_EQ(codes.size(), 1);
    EXPECT_EQ(codes[0], std::make_pair(s->GetScreenId(), 4));

    // A screen node has no target program.
    select(s);
    // The refusal carries id 0 and code 8, whose text asks the user to select or create a program.
    // Paste gives the same answer when an area is pasted on a screen node.
    pane.AddArea(AREA_TEXT);
    EXPECT_EQ(codes.last(), std::make_pair(0, 8));

    CLedProgramObj* p = s->m_programs.GetTail();
    select(p);
    const int limit = p->GetMaxAreasOfType(AREA_TEXT);
    // The program is selected again before each add, so the target stays the same wherever the
    // previous add left the selection.
    for (int i = 0; i < limit; ++i) {
        select(p);
        pane.AddArea(AREA_TEXT);
    }
    EXPECT_EQ(p->CountAreasOfType(AREA_TEXT), limit);
    select(p);
    pane.AddArea(AREA_TEXT);
    // The area limit is reported through the toast signal with a finished text, unlike the program
    // limit, which goes out as a status code.
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0], QString::fromUtf16(u" 节目只能添加%1个字幕区域!").arg(limit));

    // Deleting the last area of a program selects the program; a middle program selects the next.
    const int areas = p->m_areas.GetCount();
    QTreeWidgetItem* pn = static_cast<QTreeWidgetItem*>(p->m_hTreeItem);
    // The last row has no next sibling, so the selection should fall on the row before it. That
    // node is fetched before the delete and needs at least two areas in the program.
    QTreeWidgetItem* previous = pn->child(pn->childCount() - 2);
    tree()->setCurrentItem(pn->child(pn->childCount() - 1));
    pane.DeleteSelected();
    EXPECT_EQ(p->m_areas.GetCount(), areas - 1);
    EXPECT_EQ(tree()->currentItem(), previous);
    QTreeWidgetItem* sn = static_cast<QTreeWidgetItem*>(s->m_hTreeItem);
    // Taken before the delete because the indexes move: once child 1 is gone, this node is child 1
    // itself. It has to become current, so a delete in the middle goes on to the next row and not
    // back to the previous one.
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
    // With a clock and a date area there are two rows. Deleting the second selects the first, and
    // deleting that one leaves no sibling on either side, so the selection goes up to the program.
    QTreeWidgetItem* first = pn->child(0);
    tree()->setCurrentItem(pn->child(1));
    pane.DeleteSelected();
    EXPECT_EQ(tree()->currentItem(), first);
    // Nothing is selected between the two deletes: this one acts on the node that the first delete
    // made current.
    pane.DeleteSelected();
    EXPECT_EQ(tree()->currentItem(), pn);
    EXPECT_TRUE(p->m_areas.IsEmpty());
}

TEST_F(PaneFixture, CopyPasteEveryAreaKindRoundTripsByteExact)
{
    pane.SetScreenList(&doc.m_listScreens);
    CLedScreenObj* s = screen();
    s->SetCardModel(12); // a model with every kind
    // Each round puts one area of the kind into a fresh program, copies it, pastes it into a
    // second fresh program and compares the stored bytes of both. The type code is added to the
    // failure text to show which kind broke.
    for (int type = 0; type <= 9; ++type) {
        select(s);
        pane.AddProgram();
        CLedProgramObj* p = s->m_programs.GetHead();
        select(p);
        pane.AddArea(type);
        ASSERT_EQ(p->m_areas.GetCount(), 1) << type;
        CLedAreaObj* a = p->m_areas.GetHead();
        // Edited before the bytes are taken, so the clipboard has to carry a changed field and not
        // just the kind of the area.
        a->m_nX = 3;
        const QByteArray before = Bytes(*a);
        select(a);
        pane.CopySelected();
        select(s);
        // The paste goes to a program of its own, so the area count of 1 proves that exactly one
        // area arrived, and the head of its list is the pasted one.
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
        // Both programs are removed again. Ten kinds with two programs each would otherwise pile
        // up 20 of them and could run into the screen's program limit before the last kind is
        // tried.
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
    // The untouched bytes must decode first; only then do the refusals below show that the one
    // changed byte is the cause. Each variant is a copy, so data itself stays good.
    EXPECT_TRUE(CObjClipboard::Decode(data, &kind, &error));
    QByteArray wrongVersion = data;
    wrongVersion[4] = 9;
    EXPECT_FALSE(CObjClipboard::Decode(wrongVersion, &kind, &error));
    QByteArray wrongKind = data;
    // The kind byte alone is not believed: the payload also has to read as that kind. Changing the
    // 6th offset to a program's code leaves a text area behind it, and the decode fails.
    wrongKind[6] = 101; // claims a program: the bytes of a text area do not read as one
    EXPECT_FALSE(CObjClipboard::Decode(wrongKind, &kind, &error));
    wrongKind[6] = 55;
    EXPECT_FALSE(CObjClipboard::Decode(wrongKind, &kind, &error));
    EXPECT_FALSE(CObjClipboard::Decode(data.left(12), &kind, &error));
    // Four bytes end before the offsets of the version and the kind, so the length has to be
    // checked before either is read.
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
    // The source comes from the selection and the targets from the argument. Appending 2 programs
    // to the 1 in T gives 3, and the newest is named by its place counted from 0, hence 节目2.
    pane.SharePrograms({t}, false);
    EXPECT_EQ(t->m_programs.GetCount(), 3);
    EXPECT_EQ(t->m_programs.GetHead()->m_strName, QString::fromUtf16(u"节目2"));
    // The source is selected again before the second share. Replacing drops all 3 programs of T
    // and brings in the 2 of the source, so the numbering starts again at 0.
    select(src);
    pane.SharePrograms({t}, true);
    ASSERT_EQ(t->m_programs.GetCount(), 2);
    EXPECT_EQ(t->m_programs.GetTail()->m_strName, QString::fromUtf16(u"节目0"));
    EXPECT_EQ(t->m_programs.GetHead()->m_strName, QString::fromUtf16(u"节目1"));
    // The copies must point to their new screen; with the old pointer kept, a program in T would
    // still refer to the source screen.
    EXPECT_EQ(t->m_programs.GetHead()->m_pScreen, t);
    EXPECT_EQ(src->m_programs.GetCount(), 2);
}

TEST_F(PaneFixture, SelectionDrivesTheGridAndAnEditReachesTheObject)
{
    CLedPropertyGrid grid;
    grid.SetDocument(&doc);
    // The grid is local and the pane belongs to the fixture, so the pane lives longer. With the
    // grid as receiver, Qt drops the connection when the grid is destroyed.
    QObject::connect(&pane, &CLedScreenPane::currentObjectChanged, &grid, &CLedPropertyGrid::ShowObject);
    pane.SetScreenList(&doc.m_listScreens);
    CLedProgramObj* p = screen()->m_programs.GetHead();
    select(p);
    EXPECT_EQ(grid.CurrentObject(), p);
    CPropertyGridItem* name = grid.Grid()->FindItem(4011);
    ASSERT_NE(name, nullptr);
    ASSERT_NE(grid.GridWidget()->RowOf(name), nullptr);
    // Cleared so that the flag shows only what follows. Filling the grid and moving its current
    // row must leave it alone, while a committed value must set it.
    doc.SetModifiedFlag(false);
    grid.GridWidget()->setCurrentItem(grid.GridWidget()->RowOf(name));
    EXPECT_FALSE(doc.IsModified()); // selecting is no edit
    // Plays a finished edit in the grid. The value has to arrive in three places: the program's
    // name, the document's modified flag and column 1 of the row.
    EXPECT_TRUE(grid.GridWidget()->CommitValue(name, "Morning"));
    EXPECT_EQ(p->m_strName, "Morning");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(grid.GridWidget()->RowOf(name)->text(1), "Morning");
    select(screen());
    EXPECT_EQ(grid.CurrentObject(), screen());
}

TEST(ProgramShare, AppendAndReplaceUpToEachTargetsLimit)
{
    // In targetPrograms, -1 means max - 1 existing programs; in expectCount it means max.
    // Appending 2 to max - 1 fills the last place and refuses 1. Replacing in the same state gives
    // 2 and refuses none, because the old programs no longer count. An empty source that replaces
    // leaves the target empty.
    struct Case
    {
        int sourcePrograms, targetPrograms;
        bool replace;
        int expectCount, expectRefused;
    } const cases[] = {
        {2, 1, false, 3, 0}, {2, 1, true, 2, 0},    {0, 2, true, 0, 0},
        {3, 0, false, 3, 0}, {2, -1, false, -1, 1}, // -1: the target is one below its limit
        {2, -1, true, 2, 0},
    };
    for (const Case& c : cases) {
        CLedScreenObj source(QStringLiteral("S"), 64, 32);
        CLedScreenObj target(QStringLiteral("T"), 64, 32);
        // The play length serves as a mark: names are given anew in the target, so they cannot
        // show which source program ended up where.
        for (int i = 0; i < c.sourcePrograms; ++i)
            source.AddNewProgram()->m_nPlayLength = 100 + i; // oldest has 100
        const int max = target.GetMaxProgramCount();
        const int existing = c.targetPrograms < 0 ? max - 1 : c.targetPrograms;
        for (int i = 0; i < existing; ++i)
            target.AddNewProgram();
        // The source is handed over in its clipboard form, so the target receives programs read
        // from bytes and shares no objects with the source. The result is the number of programs
        // that found no room.
        const int refused = ProgramShare::ShareInto(CObjClipboard::Encode(source), target, c.replace);
        EXPECT_EQ(refused, c.expectRefused) << c.sourcePrograms << " " << c.targetPrograms << c.replace;
        const int expect = c.expectCount < 0 ? max : c.expectCount;
        ASSERT_EQ(target.m_programs.GetCount(), expect) << c.sourcePrograms << " " << c.targetPrograms;
        EXPECT_EQ(source.m_programs.GetCount(), c.sourcePrograms); // the source keeps its own
        // Named anew by their place, oldest first; the shared ones keep their content and order.
        int i = 0;
        // Walks from the tail, the oldest, so i is the place that the name must carry.
        for (auto it = target.m_programs.rbegin(); it != target.m_programs.rend(); ++it, ++i) {
            EXPECT_EQ((*it)->m_strName, QString::fromUtf16(u"节目") + QString::number(i));
            EXPECT_EQ((*it)->m_pScreen, &target);
            // Turns the place in the target into the place in the source. After an append to 1
            // program, place 0 gives -1, the target's own, and place 1 gives 0, which must have
            // play length 100. After a replace the two places are equal.
            const int shared = i - (c.replace ? 0 : existing);
            if (shared >= 0)
                EXPECT_EQ((*it)->m_nPlayLength, 100 + shared);
        }
    }
    CLedScreenObj target(QStringLiteral("T"), 64, 32);
    target.AddNewProgram();
    // A program encodes well but is no screen. The answer is -1, apart from any count of refused
    // programs, and it must come before the target is emptied, even though replace is set.
    CLedProgramObj program;
    EXPECT_EQ(ProgramShare::ShareInto(CObjClipboard::Encode(program), target, true), -1);
    EXPECT_EQ(target.m_programs.GetCount(), 1); // not a screen: the target keeps its programs
}

TEST_F(PaneFixture, ShareDialogMarksTheTickedScreensAndTheCommandSharesIntoThem)
{
    auto* t1 = new CLedScreenObj("T1", 64, 32);
    auto* t2 = new CLedScreenObj("T2", 64, 32);
    doc.m_listScreens.AddHead(t1);
    doc.m_listScreens.AddHead(t2);
    CLedScreenObj* src = doc.m_listScreens.GetTail();
    pane.SetScreenList(&doc.m_listScreens);
    {
        // The dialog lists the target screens oldest first, so T1 is row 0 and T2 is row 1,
        // although T2 is at the head of the list. The result is not returned: accept writes it
        // into each screen's m_bTreeMark.
        CLedScreenCopyObjDlg dlg(&doc.m_listScreens, src);
        ASSERT_EQ(dlg.List()->topLevelItemCount(), 2); // the source is not offered
        EXPECT_EQ(dlg.List()->topLevelItem(0)->text(0), "T1");
        EXPECT_EQ(dlg.List()->headerItem()->text(0), LoadStr(TextId::kColumnScreen));
        // Two choices, adding after the existing programs first; the button says "共享".
        EXPECT_TRUE(dlg.AppendRadio()->isChecked());
        EXPECT_FALSE(dlg.OverwriteRadio()->isChecked());
        EXPECT_EQ(dlg.AppendRadio()->text(), LoadStr(TextId::kShareAppend));
        EXPECT_EQ(dlg.OverwriteRadio()->text(), LoadStr(TextId::kShareOverwrite));
        EXPECT_EQ(dlg.ShareButton()->text(), LoadStr(TextId::kShareButton));
        dlg.List()->topLevelItem(1)->setCheckState(0, Qt::Checked);
        dlg.OverwriteRadio()->setChecked(true);
        // A mark left over on the source, which has no row in the dialog. accept must clear it
        // too, or the screen would be shared into itself.
        src->m_bTreeMark = 1;
        dlg.accept();
        EXPECT_EQ(t1->m_bTreeMark, 0);
        EXPECT_EQ(t2->m_bTreeMark, 1);
        EXPECT_EQ(src->m_bTreeMark, 0);
        EXPECT_TRUE(dlg.IsReplace());
    }
    {
        // The rows' menu: none on empty space; "select all" ticks every row, "select none" clears them.
        CLedScreenCopyObjDlg dlg(&doc.m_listScreens, src);
        // Given a size and shown first, because the row rectangles and the viewport height used
        // below need a real layout. Two rows leave the bottom of the viewport empty.
        dlg.resize(300, 300);
        dlg.show();
        EXPECT_EQ(dlg.RowMenu(QPoint(5, dlg.List()->viewport()->height() - 2)), nullptr);
        QMenu* menu = dlg.RowMenu(dlg.List()->visualItemRect(dlg.List()->topLevelItem(0)).center());
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 2);
        menu->actions()[0]->trigger();
        dlg.accept();
        EXPECT_EQ(t1->m_bTreeMark, 1);
        EXPECT_EQ(t2->m_bTreeMark, 1);
        EXPECT_EQ(src->m_bTreeMark, 0);
        CLedScreenCopyObjDlg again(&doc.m_listScreens, src);
        // Ticks all and then none, so the single tick that follows also proves that the clearing
        // worked. The marks set by this accept, 0 for T1 and 1 for T2, are the ones the command
        // below works with.
        again.SetAllChecked(true);
        again.SetAllChecked(false);
        again.List()->topLevelItem(1)->setCheckState(0, Qt::Checked);
        again.accept();
        EXPECT_EQ(t1->m_bTreeMark, 0);
        EXPECT_EQ(t2->m_bTreeMark, 1);
    }
    // T2 needs more programs than the source for the result to tell the modes apart: replacing
    // gives the source's 1, appending would give 3.
    t2->AddNewProgram();
    t2->AddNewProgram();
    // Takes the place of the dialog: it returns true for accepted and sets the replace flag, but
    // touches no marks. The command therefore shares into T2 only, and T1 stays empty.
    pane.SetShareChooser([&](CLedScreenObjList*, CLedScreenObj* source, bool* replace) {
        EXPECT_EQ(source, src);
        *replace = true;
        return true;
    });
    select(src);
    pane.RunMenuCommand(32924);
    EXPECT_EQ(t2->m_programs.GetCount(), src->m_programs.GetCount());
    EXPECT_EQ(t1->m_programs.GetCount(), 0);
    // The tree was rebuilt with the new programs.
    EXPECT_EQ(static_cast<QTreeWidgetItem*>(t2->m_hTreeItem)->childCount(), src->m_programs.GetCount());
}

TEST_F(PaneFixture, RightClickSelectsTheNodeAndMenuDeleteAsksFirst)
{
    // The test clicks by position, so the pane needs a size and a layout before rectangles are
    // asked for.
    pane.resize(300, 400);
    pane.show();
    CLedProgramObj* p = screen()->m_programs.GetHead();
    pane.SetScreenList(&doc.m_listScreens);
    select(p);
    pane.AddArea(AREA_TEXT);
    // No program is selected in between: the selection left by the first add still leads to the
    // same program.
    pane.AddArea(AREA_CLOCK);
    select(screen());
    CLedAreaObj* area = p->m_areas.GetTail(); // the text area, shown first
    auto* node = static_cast<QTreeWidgetItem*>(area->m_hTreeItem);
    const QRect r = tree()->visualItemRect(node);
    std::vector<int> offered;
    int choose = 0;
    // Replaces the real pop-up, which would wait for a user. It records the offered commands and
    // returns the chosen one; 0 stands for a menu closed without a choice.
    pane.SetMenuRunner([&](const std::vector<ScreenTreeMenu::Entry>& entries, const QPoint&) {
        offered.clear();
        for (const auto& e : entries)
            offered.push_back(e.command);
        return choose;
    });
    int asked = 0;
    bool answer = false;
    pane.SetDeleteConfirmation([&] {
        ++asked;
        return answer;
    });

    // Outside any label nothing happens.
    pane.OnContextMenu(QPoint(r.right() - 2, r.center().y()));
    EXPECT_TRUE(offered.empty());
    EXPECT_EQ(tree()->currentItem(), static_cast<QTreeWidgetItem*>(screen()->m_hTreeItem));
    // On the label: the node is selected and the area menu offered.
    pane.OnContextMenu(QPoint(r.left() + 20, r.center().y()));
    EXPECT_EQ(tree()->currentItem(), node);
    EXPECT_EQ(offered, (std::vector<int>{57635, 57634, 57637, 32808}));
    // Delete: refused confirmation keeps the area; a confirmed one deletes it.
    choose = 32808;
    // The first round answers no, the second yes. The counter shows that each delete from the menu
    // asks once, and the area count goes from 2 to 1 only after the yes.
    pane.OnContextMenu(QPoint(r.left() + 20, r.center().y()));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(p->m_areas.GetCount(), 2);
    answer = true;
    pane.OnContextMenu(QPoint(r.left() + 20, r.center().y()));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(p->m_areas.GetCount(), 1);
    EXPECT_EQ(p->CountAreasOfType(AREA_TEXT), 0);
    // Delete on a screen node asks nothing and deletes nothing.
    select(screen());
    // The question is not even put for a screen node, so the counter stays at 2.
    pane.RunMenuCommand(32808);
    EXPECT_EQ(asked, 2);
    // Program menu adds areas.
    select(p);
    pane.RunMenuCommand(32806);
    EXPECT_EQ(p->CountAreasOfType(AREA_DYNAMIC), 1);
}

TEST_F(PaneFixture, OfflineGprsTerminalsAreMarkedOnEveryTick)
{
    auto* gprs = new CLedScreenObj("G", 64, 32);
    gprs->m_nCommMode = COMM_MODE_GPRS_TERMINAL;
    gprs->m_strTerminalId = QStringLiteral("QV-GP000001");
    doc.m_listScreens.AddHead(gprs);
    QStringList online;
    // The list is captured by reference, so each assignment to it below is what the next tick
    // sees.
    pane.SetOnlineIdSource([&] { return online; });
    pane.SetScreenList(&doc.m_listScreens);
    auto* node = static_cast<QTreeWidgetItem*>(gprs->m_hTreeItem);
    auto* other = static_cast<QTreeWidgetItem*>(doc.m_listScreens.GetTail()->m_hTreeItem);
    // Already red before any tick, so the rebuild marks the terminals itself; the user would
    // otherwise see a wrong colour for up to one second.
    EXPECT_EQ(node->foreground(0).color(), QColor(255, 0, 0));
    EXPECT_NE(other->foreground(0).color(), QColor(255, 0, 0));
    EXPECT_TRUE(pane.OnlineTimer()->isActive());
    EXPECT_EQ(pane.OnlineTimer()->interval(), 1000);
    online = {QStringLiteral("QV-GP0000011"), QStringLiteral("QV-GP000001")};
    // Raises the tick at once instead of waiting a second. The braces build the private argument
    // with which Qt keeps this signal to QTimer.
    emit pane.OnlineTimer()->timeout({});
    EXPECT_NE(node->foreground(0).color(), QColor(255, 0, 0));
    online = {QStringLiteral("QV-GP0000011")}; // a longer id is another terminal
    emit pane.OnlineTimer()->timeout({});
    EXPECT_EQ(node->foreground(0).color(), QColor(255, 0, 0));
    // The mode is read again on each tick. The id is still not online, but a screen on another
    // link is not marked, so the red goes away.
    gprs->m_nCommMode = COMM_MODE_NETWORK;
    emit pane.OnlineTimer()->timeout({});
    EXPECT_NE(node->foreground(0).color(), QColor(255, 0, 0));
}

TEST_F(PaneFixture, DeletingAProgramReleasesItFromTheSurfaceFirst)
{
    // A stand-in for the design surface: it lets go of the shown program when told and must
    // never be left showing a deleted one.
    CLedScreenObj* s = screen();
    CLedProgramObj* shown = nullptr;
    bool stale = false;
    QObject::connect(&pane, &CLedScreenPane::currentProgramChanged, [&](CLedProgramObj* program) {
        // Looks for the shown program in the screens' lists by pointer only, so the check never
        // reads through a pointer that may already be deleted.
        bool alive = false;
        for (CLedScreenObj* screen : doc.m_listScreens)
            alive = alive || screen->m_programs.Contains(shown);
        // If the program is in no list when the change is announced, it was removed before the
        // surface could let go of it. The flag stays set once raised, so one late signal in any
        // step is enough to fail the test.
        if (shown && !alive)
            stale = true;
        shown = program;
    });
    pane.SetScreenList(&doc.m_listScreens);
    select(s);
    pane.AddProgram();
    CLedProgramObj* p = s->m_programs.GetHead();
    select(p);
    pane.CutSelected();
    EXPECT_FALSE(stale);
    select(s);
    pane.AddProgram();
    select(s->m_programs.GetHead());
    pane.DeleteSelected();
    EXPECT_FALSE(stale);
    auto* t = new CLedScreenObj("T", 64, 32);
    doc.m_listScreens.AddHead(t);
    t->AddNewProgram();
    pane.SetScreenList(&doc.m_listScreens);
    select(t->m_programs.GetHead()); // shown, then replaced by the share
    s->m_bTreeMark = 0;
    select(s);
    // Selecting the source may have changed what is shown, so the target's program is put back by
    // hand. The replacing share is the third way to remove a program, after cut and delete.
    shown = t->m_programs.GetHead();
    pane.SharePrograms({t}, true);
    EXPECT_FALSE(stale);
}

TEST_F(PaneFixture, AddedPlayListFilesJoinThePictureAreasPlayList)
{
    CLedPropertyGrid grid;
    grid.SetDocument(&doc);
    QObject::connect(&pane, &CLedScreenPane::currentObjectChanged, &grid, &CLedPropertyGrid::ShowObject);
    pane.SetScreenList(&doc.m_listScreens);
    CLedProgramObj* p = screen()->m_programs.GetHead();
    select(p);
    pane.AddArea(AREA_PICTURE);
    CLedAreaObj* pic = p->m_areas.GetHead();
    select(pic);
    doc.SetModifiedFlag(false);
    // Returns how many files were taken. Each goes in at the head of the list, so of two files the
    // first ends at index 1 and the second at index 0.
    EXPECT_EQ(grid.AddFiles({QStringLiteral("/x/a.bmp"), QStringLiteral("/x/b.rtf")}), 2);
    ASSERT_EQ(pic->m_fileList.GetCount(), 2);
    EXPECT_EQ(pic->m_fileList.GetAt(1)->m_strPath, QStringLiteral("/x/a.bmp")); // oldest first added
    EXPECT_EQ(pic->m_fileList.GetAt(0)->m_strPath, QStringLiteral("/x/b.rtf"));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(grid.Grid()->FindItem(4129)->GetChildCount(), 2); // the grid lists them
    // Other kinds take no files.
    select(p);
    pane.AddArea(AREA_CLOCK);
    select(p->m_areas.GetHead());
    EXPECT_EQ(grid.AddFiles({QStringLiteral("/x/c.bmp")}), 0);
}

TEST_F(PaneFixture, SelectingATextAreaShowsItsGridAndEditsReachIt)
{
    CLedPropertyGrid grid;
    grid.SetDocument(&doc);
    QObject::connect(&pane, &CLedScreenPane::currentObjectChanged, &grid, &CLedPropertyGrid::ShowObject);
    pane.SetScreenList(&doc.m_listScreens);
    CLedProgramObj* p = screen()->m_programs.GetHead();
    select(p);
    pane.AddArea(AREA_TEXT);
    auto* text = static_cast<CLedTextObj*>(p->m_areas.GetHead());
    select(text);
    CPropertyGridItem* content = grid.Grid()->FindItem(4103);
    ASSERT_NE(content, nullptr);
    ASSERT_NE(grid.GridWidget()->RowOf(content), nullptr);
    doc.SetModifiedFlag(false);
    EXPECT_TRUE(grid.GridWidget()->CommitValue(content, QStringLiteral("你好")));
    EXPECT_EQ(text->m_strText, QStringLiteral("你好"));
    EXPECT_TRUE(doc.IsModified());
    CPropertyGridItem* stay = grid.Grid()->FindItem(4157)->FindItem(4107);
    // A value that is too large is accepted and limited, not refused: the commit returns true and
    // 999 is stored as 255.
    EXPECT_TRUE(grid.GridWidget()->CommitValue(stay, QStringLiteral("999")));
    EXPECT_EQ(text->m_nStayTime, 255);
}

namespace {

// Answers the file question with a fixed path, so no dialog opens during the test. The two editors
// return an empty string because nothing here calls for their result.
struct FixedFileChooser : IAreaContentEditors
{
    QString ChooseFile(const QString&, const QString&, const QString&) override { return path; }
    QString EditRichText(CLedAreaObj*, const QString&, int, int) override { return {}; }
    QString EditTable(CLedAreaObj*, const QString&, int, int) override { return {}; }
    QString path;
};

} // namespace

TEST_F(PaneFixture, FileToolbarAndPushButtonItemsReachTheArea)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("t.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("ab\ncd\n");
    file.close();
    FixedFileChooser chooser;
    chooser.path = file.fileName();
    SetAreaContentEditors(&chooser);
    {
        // The inner block destroys the grid while the chooser is still registered, so the grid
        // never outlives the editors it may call.
        CLedPropertyGrid grid;
        grid.SetDocument(&doc);
        QObject::connect(&pane, &CLedScreenPane::currentObjectChanged, &grid, &CLedPropertyGrid::ShowObject);
        pane.SetScreenList(&doc.m_listScreens);
        CLedProgramObj* p = screen()->m_programs.GetHead();

        // The text area's open button (a push-button item) imports through the value handler.
        select(p);
        pane.AddArea(AREA_TEXT);
        auto* text = static_cast<CLedTextObj*>(p->m_areas.GetHead());
        select(text);
        doc.SetModifiedFlag(false);
        // Pressing the button asks the chooser for a file and imports it. The line breaks of the
        // file are dropped, so \"ab\" and \"cd\" on two lines become abcd.
        grid.GridWidget()->PressInplaceButton(grid.Grid()->FindItem(4158), 0);
        EXPECT_EQ(text->m_strText, QStringLiteral("abcd"));
        EXPECT_TRUE(doc.IsModified());

        // Remove and move play-list entries of a picture area from the toolbar.
        select(p);
        pane.AddArea(AREA_PICTURE);
        CLedAreaObj* pic = p->m_areas.GetHead();
        select(pic);
        grid.AddFiles({QStringLiteral("/x/a.bmp"), QStringLiteral("/x/b.bmp"), QStringLiteral("/x/c.bmp")});
        CPropertyGridItem* files = grid.Grid()->FindItem(4129);
        ASSERT_EQ(files->GetChildCount(), 3);
        grid.Grid()->SetSelectedItem(files->GetChild(0));
        // Works out the toolbar state for the newly selected entry. This has to come before the
        // trigger, as Qt ignores trigger() on a disabled action.
        grid.UpdateFileBar();
        ASSERT_TRUE(grid.FileAction(32856)->isEnabled());
        grid.FileAction(32856)->trigger(); // a.bmp moves down
        // Rows run opposite to the list: a, b, c stand at indexes 2, 1, 0. Moving a.bmp one row
        // down therefore lowers its index from 2 to 1 and lifts b.bmp to 2.
        EXPECT_EQ(pic->m_fileList.GetAt(1)->m_strPath, QStringLiteral("/x/a.bmp"));
        EXPECT_EQ(pic->m_fileList.GetAt(2)->m_strPath, QStringLiteral("/x/b.bmp"));
        // The rows are now b, a, c, so row 1 is a.bmp again. Removing it leaves b.bmp at index 1
        // and c.bmp at index 0.
        grid.Grid()->SetSelectedItem(files->GetChild(1));
        grid.FileAction(32855)->trigger();
        ASSERT_EQ(pic->m_fileList.GetCount(), 2);
        EXPECT_EQ(pic->m_fileList.GetAt(1)->m_strPath, QStringLiteral("/x/b.bmp"));
        EXPECT_EQ(pic->m_fileList.GetAt(0)->m_strPath, QStringLiteral("/x/c.bmp"));
        EXPECT_NE(grid.GridWidget()->RowOf(files->GetChild(0)), nullptr); // the rows follow
    }
    // The registered pointer refers to a local object, so it is taken back before the chooser goes
    // out of scope.
    SetAreaContentEditors(nullptr);
}
