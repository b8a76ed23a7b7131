/*
 * Shows the document's screens, programs and areas as a three-level tree and runs the editing
 * commands on the current node. A node stores its object's pointer and the object stores its node
 * in m_hTreeItem, so code that removes or replaces one side must settle the other. A change of the
 * current node leads to SelectNode, which announces the screen, program and object by signals. New
 * and pasted objects go through PlaceProgram or PlaceArea, which take ownership and check the
 * limits first. The model lists hold the newest entry at the head, so the tree is filled by
 * walking them backwards.
 */
#include "shell/LedScreenPane.h"

#include "forms/TextFormat.h"
#include "model/AreaKindTable.h"
#include "model/KorvelantisDoc.h"
#include "model/LedAreaObj.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/LedScreenObjList.h"
#include "platform/StringTable.h"
#include "shell/LedScreenCopyObjDlg.h"
#include "shell/ObjClipboard.h"
#include "shell/OnlineMarking.h"
#include "shell/ProgramShare.h"
#include "shell/ShellIcons.h"

#include "platform/TextIds.h"
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kStatusTooManyPrograms = 4;
constexpr int kStatusTooManyAreas = 5;
constexpr int kStatusNoProgram = 8;
constexpr int kWordProgram = TextId::kProgram;
constexpr int kIconOffline = 12;
constexpr int kIconRole = Qt::UserRole + 1;      // the node's icon index
constexpr int kAreasMadeRole = Qt::UserRole + 2; // a program node whose area nodes were made

} // namespace

CLedScreenPane::CLedScreenPane(QWidget* parent)
    : QWidget(parent), m_wndTree(new QTreeWidget(this)), m_timerOnline(new QTimer(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_wndTree);
    m_wndTree->setObjectName(QStringLiteral("screenTree"));
    m_wndTree->setHeaderHidden(true);
    m_wndTree->setRootIsDecorated(true);
    m_wndTree->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_wndTree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
                // SetScreenList and DeleteSelected switch this off while nodes are being
                // destroyed, so that SelectNode does not look up objects through nodes on their
                // way out.
                if (m_bTrackSelection)
                    SelectNode(item);
            });
    m_wndTree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_wndTree, &QWidget::customContextMenuRequested, this, &CLedScreenPane::OnContextMenu);
    // The keyboard's menu key arrives as a context-menu event of the tree itself (a click's
    // goes through the viewport); Shift+F10 asks for the same menu (eventFilter).
    m_wndTree->installEventFilter(this);
    // Area nodes are made when their program is first expanded.
    connect(m_wndTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        // Screen nodes are expanded as well, by SetScreenList, and need nothing made here.
        if (GetItemDepth(item) == 1)
            EnsureAreaNodes(item);
    });
    m_timerOnline->setInterval(1000);
    connect(m_timerOnline, &QTimer::timeout, this, &CLedScreenPane::UpdateOnlineState);
    m_timerOnline->start();
}

// Counts the parents above the node. A null item also gives 0, the same as a screen, so callers
// that need a real node must test for null separately.
int CLedScreenPane::GetItemDepth(const QTreeWidgetItem* item)
{
    int depth = 0;
    for (const QTreeWidgetItem* p = item ? item->parent() : nullptr; p; p = p->parent())
        ++depth;
    return depth;
}

// Callers cast the result down by the node's depth: 0 is a screen, 1 a program, 2 an area. A null
// item gives null.
CObjHolder* CLedScreenPane::ObjectOf(const QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<CObjHolder*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

QTreeWidgetItem* CLedScreenPane::InsertNode(QTreeWidgetItem* parent, const QString& name, int icon,
                                            CObjHolder* obj, bool detached)
{
    auto* item = parent     ? new QTreeWidgetItem(parent)
                 : detached ? new QTreeWidgetItem()
                            : new QTreeWidgetItem(m_wndTree);
    item->setText(0, name);
    item->setIcon(0, ShellIcons::Node(icon));
    // The pointer is stored as a CObjHolder address, the type ObjectOf reads back. Storing a
    // derived pointer's address directly could break that round trip.
    item->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(obj)));
    obj->m_hTreeItem = item;
    return item;
}

// Appends area nodes oldest first. Areas added as A, B, C are stored as C, B, A, and the backward
// walk shows them as A, B, C again. An area with an unknown type code gets icon 2.
void CLedScreenPane::InsertAreas(QTreeWidgetItem* programNode, CLedProgramObj* program)
{
    for (auto it = program->m_areas.rbegin(); it != program->m_areas.rend(); ++it) {
        CLedAreaObj* area = *it;
        const AreaKind* kind = FindAreaKind(area->m_nTypeCode);
        InsertNode(programNode, area->m_strName, kind ? kind->icon : 2, area);
        area->SetProgram(program);
    }
}

QTreeWidgetItem* CLedScreenPane::InsertProgramNode(QTreeWidgetItem* screenNode, CLedProgramObj* program)
{
    QTreeWidgetItem* node = InsertNode(screenNode, program->m_strName, 1, program);
    // The areas belong to the program (and fit its screen) whether or not their nodes exist.
    for (CLedAreaObj* area : program->m_areas) {
        // Drops any pointer to a node of an earlier tree. Null also tells SelectObject that the
        // area's node still has to be made.
        area->m_hTreeItem = nullptr;
        area->SetProgram(program);
    }
    // The forced indicator lets the user expand a program that has no child nodes yet. A program
    // without areas has nothing to wait for and is marked as done at once.
    if (program->m_areas.GetCount() > 0)
        node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    else
        node->setData(0, kAreasMadeRole, true);
    return node;
}

// Makes the nodes once per program node; further calls return at the role check. It must run
// before a node is added by hand under the program, or the older areas would later be appended
// after the newer one.
void CLedScreenPane::EnsureAreaNodes(QTreeWidgetItem* programNode)
{
    if (!programNode || GetItemDepth(programNode) != 1 || programNode->data(0, kAreasMadeRole).toBool())
        return;
    programNode->setData(0, kAreasMadeRole, true);
    InsertAreas(programNode, static_cast<CLedProgramObj*>(ObjectOf(programNode)));
    // From here on the real children decide, so the expand arrow goes away when the last area is
    // deleted.
    programNode->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void CLedScreenPane::SelectObject(CObjHolder* obj)
{
    if (!obj)
        return;
    // An area under a program that was not expanded yet has no node, so its program's nodes are
    // made first and m_hTreeItem is read afterwards.
    if (auto* area = dynamic_cast<CLedAreaObj*>(obj); area && !area->m_hTreeItem && area->m_pProgram)
        EnsureAreaNodes(static_cast<QTreeWidgetItem*>(area->m_pProgram->m_hTreeItem));
    auto* node = static_cast<QTreeWidgetItem*>(obj->m_hTreeItem);
    if (node && node->treeWidget() == m_wndTree && m_wndTree->currentItem() != node)
        m_wndTree->setCurrentItem(node);
}

void CLedScreenPane::SetScreenList(CLedScreenObjList* list)
{
    m_pScreenList = list;
    // This must be forgotten before clear() destroys the node, because SelectNode climbs from it
    // to find the previous screen. With null here, the next selection announces its screen even if
    // it is the same one as before.
    m_hLastSelected = nullptr;
    m_bTrackSelection = false;
    m_wndTree->clear();
    m_pCurrentObject = nullptr;
    m_bTrackSelection = true;
    if (!list)
        return;
    // Each screen's subtree is built before it joins the tree, which then takes them all at
    // once: a node outside the tree costs no notification of the tree's model.
    QList<QTreeWidgetItem*> screenNodes;
    QFont bold = m_wndTree->font();
    bold.setBold(true);
    int number = 1;
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
        CLedScreenObj* screen = *it;
        // Numbers follow the order shown: the tail of the list, the oldest screen, gets 1.
        screen->m_nScreenNo = number++;
        QTreeWidgetItem* node = InsertNode(nullptr, screen->m_strName, 0, screen, true);
        for (auto p = screen->m_programs.rbegin(); p != screen->m_programs.rend(); ++p) {
            (*p)->SetScreen(screen);
            InsertProgramNode(node, *p);
        }
        node->setFont(0, bold);
        screenNodes.append(node);
    }
    m_wndTree->addTopLevelItems(screenNodes);
    // Expansion is a state of the view, so it can be set only once the nodes have joined the tree.
    for (QTreeWidgetItem* node : screenNodes)
        node->setExpanded(true);
    // Setting the current item runs SelectNode through the signal. An empty list changes no
    // current item, so SelectNode is called directly to tell listeners that nothing is selected.
    if (m_wndTree->topLevelItemCount() > 0)
        m_wndTree->setCurrentItem(m_wndTree->topLevelItem(0));
    else
        SelectNode(nullptr);
    UpdateOnlineState();
}

// Called by the timer and at the end of a rebuild. Without an id source the online list is empty.
void CLedScreenPane::UpdateOnlineState()
{
    if (!m_pScreenList)
        return;
    const QStringList online = m_onlineIds ? m_onlineIds() : QStringList();
    for (CLedScreenObj* screen : *m_pScreenList) {
        auto* node = static_cast<QTreeWidgetItem*>(screen->m_hTreeItem);
        if (!node)
            continue;
        const bool offline = OnlineMarking::IsOffline(screen->m_nCommMode, screen->m_strTerminalId, online);
        const int icon = offline ? kIconOffline : 0;
        // An unset role reads as 0, the normal icon, so a new node that is not offline stays
        // untouched. When its terminal drops out, 0 differs from 12 and the node is repainted
        // once, not on each tick.
        if (node->data(0, kIconRole).toInt() != icon) {
            node->setData(0, kIconRole, icon);
            node->setIcon(0, ShellIcons::Node(icon));
            node->setForeground(0, offline ? QBrush(QColor(255, 0, 0)) : QBrush());
        }
    }
}

// Announces the selection in the order screen, program, object. The screen signal is left out when
// the new node lies under the same screen as the last one, so moving between two areas of one
// screen sends just the other two.
void CLedScreenPane::SelectNode(QTreeWidgetItem* item)
{
    auto screenOf = [](QTreeWidgetItem* node) -> CLedScreenObj* {
        while (node && node->parent())
            node = node->parent();
        return node ? static_cast<CLedScreenObj*>(ObjectOf(node)) : nullptr;
    };
    if (item) {
        CLedScreenObj* screen = screenOf(item);
        if (!m_hLastSelected || screenOf(m_hLastSelected) != screen)
            emit currentScreenChanged(screen);
        m_pCurrentObject = ObjectOf(item);
        CLedProgramObj* program = nullptr;
        const int depth = GetItemDepth(item);
        // A selected screen stands for its first program in the tree, which is the tail of the
        // list, or null when it has none.
        if (depth == 0)
            program = screen->m_programs.GetTail();
        else if (depth == 1)
            program = static_cast<CLedProgramObj*>(m_pCurrentObject);
        else
            program = static_cast<CLedProgramObj*>(ObjectOf(item->parent()));
        emit currentProgramChanged(program);
        emit currentObjectChanged(m_pCurrentObject);
    } else {
        m_pCurrentObject = nullptr;
        emit currentScreenChanged(nullptr);
        emit currentProgramChanged(nullptr);
        emit currentObjectChanged(nullptr);
    }
    // Kept for the comparison on the next call, so it must be reset whenever this node is
    // destroyed.
    m_hLastSelected = item;
}

CLedScreenObj* CLedScreenPane::GetSelectedScreen() const
{
    QTreeWidgetItem* node = TargetScreenNode();
    return node ? static_cast<CLedScreenObj*>(ObjectOf(node)) : nullptr;
}

CObjHolder* CLedScreenPane::GetSelectedObject() const
{
    return ObjectOf(m_wndTree->currentItem());
}

QTreeWidgetItem* CLedScreenPane::TargetScreenNode() const
{
    QTreeWidgetItem* node = m_wndTree->currentItem();
    while (node && node->parent())
        node = node->parent();
    return node;
}

// Gives the program to edit: the selected one, or the parent of a selected area. A selected screen
// gives null, although SelectNode announces its first program for display.
CLedProgramObj* CLedScreenPane::TargetProgram() const
{
    QTreeWidgetItem* node = m_wndTree->currentItem();
    const int depth = GetItemDepth(node);
    if (!node || depth == 0)
        return nullptr;
    return static_cast<CLedProgramObj*>(ObjectOf(depth == 1 ? node : node->parent()));
}

void CLedScreenPane::MarkModified()
{
    if (m_pDoc)
        m_pDoc->SetModifiedFlag(true);
}

// ADD_PROGRAM shares one number range with the area type codes and is tested first. A kind the
// table does not know adds nothing.
void CLedScreenPane::AddItem(int kind)
{
    if (kind == ADD_PROGRAM)
        AddProgram();
    else if (FindAreaKind(kind))
        AddArea(kind);
    MarkModified();
}

// Takes ownership of the program: it ends up in the screen's list or is deleted here when the
// screen is full. A null result means refused, and the caller must not touch the program again.
QTreeWidgetItem* CLedScreenPane::PlaceProgram(CLedScreenObj* screen, QTreeWidgetItem* screenNode,
                                              CLedProgramObj* program, bool select)
{
    const int n = screen->m_programs.GetCount();
    if (n >= screen->GetMaxProgramCount()) {
        emit statusCode(screen->GetScreenId(), kStatusTooManyPrograms);
        delete program;
        return nullptr;
    }
    // The number is the count before adding, so names start at 0: with two programs present, the
    // new one ends in 2.
    program->m_strName = FormatText(QStringLiteral("%s%d"), {LoadStr(kWordProgram), QString::number(n)});
    program->SetScreen(screen);
    program->m_bLocked = 0;
    program->AttachAreas();
    // Adding at the head while the node is appended at the end gives the same order that a rebuild
    // would show.
    screen->m_programs.AddHead(program);
    QTreeWidgetItem* node = InsertProgramNode(screenNode, program);
    if (select)
        m_wndTree->setCurrentItem(node);
    return node;
}

void CLedScreenPane::AddProgram()
{
    QTreeWidgetItem* screenNode = TargetScreenNode();
    if (!screenNode)
        return;
    auto* screen = static_cast<CLedScreenObj*>(ObjectOf(screenNode));
    PlaceProgram(screen, screenNode, new CLedProgramObj(), true);
}

bool CLedScreenPane::PlaceArea(CLedAreaObj* area)
{
    // Holds the area through the early returns, so a refused one is deleted. Ownership passes to
    // the program's list at release() below.
    std::unique_ptr<CLedAreaObj> owned(area);
    CLedProgramObj* program = TargetProgram();
    if (!program) {
        emit statusCode(0, kStatusNoProgram);
        return false;
    }
    const int type = area->m_nTypeCode;
    // Two limits apply, first the one for this type and then the one for the whole program. With a
    // type limit of 1 and one such area present, 1 >= 1 refuses the second with a toast.
    const int count = program->CountAreasOfType(type);
    const int limit = program->GetMaxAreasOfType(type);
    if (count >= limit) {
        emit toast(FormatText(LoadStr(TextId::kAreaKindLimit), {QString::number(limit), AreaKindWord(type)}));
        return false;
    }
    if (program->m_areas.GetCount() >= program->GetMaxAreaCount()) {
        emit statusCode(0, kStatusTooManyAreas);
        return false;
    }
    QTreeWidgetItem* programNode = static_cast<QTreeWidgetItem*>(program->m_hTreeItem);
    // The nodes of the existing areas must be there before the new area joins the list. Made
    // later, they would include the new area too, which would then have two nodes.
    EnsureAreaNodes(programNode);
    area->m_strName = AreaKindWord(type) + QString::number(count);
    SetSensorModelFor(area, program);
    const AreaKind* kind = FindAreaKind(type);
    QTreeWidgetItem* node = InsertNode(programNode, area->m_strName, kind ? kind->icon : 2, area);
    area->SetProgram(program);
    program->m_areas.AddHead(owned.release());
    m_wndTree->setCurrentItem(node);
    return true;
}

void CLedScreenPane::AddArea(int typeCode)
{
    CLedProgramObj* program = TargetProgram();
    // Tested before an area is made. PlaceArea tests again because Paste reaches it without
    // passing here.
    if (!program) {
        emit statusCode(0, kStatusNoProgram);
        return;
    }
    CLedScreenObj* screen = GetSelectedScreen();
    CLedAreaObj* area = MakeArea(typeCode, AreaKindWord(typeCode), screen ? screen->m_nCardSeries : 1);
    if (area)
        PlaceArea(area);
}

// Deletes a program or an area and moves the selection to a neighbour; a screen is left alone. The
// neighbour and the object are read first, since both are found through the node that is about to
// go.
void CLedScreenPane::DeleteSelected()
{
    QTreeWidgetItem* node = m_wndTree->currentItem();
    const int depth = GetItemDepth(node);
    if (!node || depth == 0)
        return;

    // The node to select next: next sibling, else previous sibling (its last visible
    // descendant when expanded), else the parent.
    QTreeWidgetItem* parent = node->parent();
    const int index = parent->indexOfChild(node);
    QTreeWidgetItem* next = nullptr;
    if (index + 1 < parent->childCount()) {
        next = parent->child(index + 1);
    } else if (index > 0) {
        // For example, deleting the last program when the one before it is expanded and shows two
        // areas selects the second of those areas.
        next = parent->child(index - 1);
        while (next->isExpanded() && next->childCount() > 0)
            next = next->child(next->childCount() - 1);
    } else {
        next = parent;
    }

    CObjHolder* obj = ObjectOf(node);
    // Listeners must drop the program while it still exists, so this comes before the list deletes
    // it.
    if (depth == 1)
        ReleaseShownProgram();
    m_bTrackSelection = false;
    delete node;
    m_bTrackSelection = true;
    if (depth == 1) {
        auto* screen = static_cast<CLedScreenObj*>(ObjectOf(parent));
        auto* program = static_cast<CLedProgramObj*>(obj);
        // The screen's pointer to its locked program must not outlive that program.
        if (screen->m_pLockedProgram == program)
            screen->m_pLockedProgram = nullptr;
        screen->m_programs.Delete(program);
    } else {
        auto* program = static_cast<CLedProgramObj*>(ObjectOf(parent));
        program->m_areas.Delete(static_cast<CLedAreaObj*>(obj));
    }
    m_pCurrentObject = nullptr;
    m_hLastSelected = nullptr;
    // The tree may have moved to this node by itself while tracking was off. Setting it again
    // would send no signal, so SelectNode is then called directly.
    if (m_wndTree->currentItem() == next)
        SelectNode(next);
    else
        m_wndTree->setCurrentItem(next);
    MarkModified();
}

void CLedScreenPane::CopySelected()
{
    CObjHolder* obj = GetSelectedObject();
    if (!obj)
        return;
    auto* mime = new QMimeData;
    // The clipboard gets encoded bytes, not a pointer, so the copy stays valid after the object is
    // deleted.
    mime->setData(QString::fromLatin1(CObjClipboard::MimeType()), CObjClipboard::Encode(*obj));
    QApplication::clipboard()->setMimeData(mime);
}

// Copying comes first because the deletion destroys the object. DeleteSelected refuses screens, so
// cutting a screen only copies it.
void CLedScreenPane::CutSelected()
{
    CopySelected();
    DeleteSelected();
}

// Decodes a fresh object and places it by kind: a screen's programs or a single program go to the
// selected screen, an area to the selected program. Data that cannot be decoded shows the
// decoder's message and changes nothing.
void CLedScreenPane::Paste()
{
    if (!m_wndTree->currentItem())
        return;
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    const QString format = QString::fromLatin1(CObjClipboard::MimeType());
    if (!mime || !mime->hasFormat(format))
        return;
    int kind = -1;
    QString error;
    std::unique_ptr<CObjHolder> obj = CObjClipboard::Decode(mime->data(format), &kind, &error);
    if (!obj) {
        emit toast(error);
        return;
    }
    if (kind == CObjClipboard::KindScreen) {
        std::unique_ptr<CLedScreenObj> screen(static_cast<CLedScreenObj*>(obj.release()));
        QTreeWidgetItem* screenNode = TargetScreenNode();
        auto* target = static_cast<CLedScreenObj*>(ObjectOf(screenNode));
        QTreeWidgetItem* last = nullptr;
        // Programs are taken from the tail, oldest first, and each is added at the target's head,
        // which keeps their order. Detaching hands over ownership and also ends the loop, even
        // when PlaceProgram refuses.
        while (CLedProgramObj* program = screen->m_programs.GetTail()) {
            screen->m_programs.Detach(program);
            if (QTreeWidgetItem* node = PlaceProgram(target, screenNode, program, false))
                last = node;
        }
        // Selecting once at the end spares listeners a round of signals for each pasted program.
        if (last)
            m_wndTree->setCurrentItem(last);
    } else if (kind == CObjClipboard::KindProgram) {
        QTreeWidgetItem* screenNode = TargetScreenNode();
        PlaceProgram(static_cast<CLedScreenObj*>(ObjectOf(screenNode)), screenNode,
                     static_cast<CLedProgramObj*>(obj.release()), true);
    } else {
        PlaceArea(static_cast<CLedAreaObj*>(obj.release()));
    }
    MarkModified();
}

void CLedScreenPane::SharePrograms(const QList<CLedScreenObj*>& targets, bool replace)
{
    CLedScreenObj* source = GetSelectedScreen();
    if (!source || GetItemDepth(m_wndTree->currentItem()) != 0)
        return;
    // The data are taken once; every target reads its own copy of the programs.
    const QByteArray data = CObjClipboard::Encode(*source);
    if (replace)
        ReleaseShownProgram();
    for (CLedScreenObj* target : targets) {
        if (target == source)
            continue;
        const int refused = ProgramShare::ShareInto(data, *target, replace);
        // One status signal goes out for each program that did not fit, so three refusals on a
        // target send three.
        for (int i = 0; i < refused; ++i)
            emit statusCode(target->GetScreenId(), kStatusTooManyPrograms);
    }
    MarkModified();
    // The targets' nodes no longer match their programs, so the tree is built anew. This also
    // moves the selection to the first screen.
    SetScreenList(m_pScreenList);
}

void CLedScreenPane::SharePrograms()
{
    CLedScreenObj* source = GetSelectedScreen();
    if (!source || !m_pScreenList || GetItemDepth(m_wndTree->currentItem()) != 0)
        return;
    bool replace = false;
    bool ok = false;
    if (m_shareChooser) {
        ok = m_shareChooser(m_pScreenList, source, &replace);
    } else {
        CLedScreenCopyObjDlg dlg(m_pScreenList, source, this);
        ok = dlg.exec() == QDialog::Accepted;
        replace = dlg.IsReplace();
    }
    if (!ok)
        return;
    CopySelected(); // the source screen also goes to the clipboard
    // The targets are read from the marks on the screens, so this has to follow the chooser.
    SharePrograms(ProgramShare::MarkedTargets(*m_pScreenList, source), replace);
}

void CLedScreenPane::ReleaseShownProgram()
{
    emit currentProgramChanged(nullptr);
}

bool CLedScreenPane::ConfirmDelete()
{
    if (m_confirmDelete)
        return m_confirmDelete();
    return QMessageBox::question(this, LoadStr(TextId::kTrayTitle), LoadStr(TextId::kConfirmDelete),
                                 QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

void CLedScreenPane::OnContextMenu(const QPoint& pos)
{
    // Only a hit on a node's icon or label counts.
    QTreeWidgetItem* item = m_wndTree->itemAt(pos);
    if (!item)
        return;
    const QRect rect = m_wndTree->visualItemRect(item);
    // With a left edge of 40, an icon of 16 and a text of 50 pixels, the width is 16 + 8 + 50 + 8
    // = 82, and x from 40 to 122 counts as a hit.
    const int labelWidth =
        m_wndTree->iconSize().width() + 8 + QFontMetrics(item->font(0)).horizontalAdvance(item->text(0)) + 8;
    if (pos.x() < rect.left() || pos.x() > rect.left() + labelWidth)
        return;
    RunContextMenu(item, m_wndTree->viewport()->mapToGlobal(pos));
}

void CLedScreenPane::OnKeyboardContextMenu()
{
    QTreeWidgetItem* item = m_wndTree->currentItem();
    if (!item)
        return;
    // The rectangle below depends on the scroll position, so the node is brought into view before
    // it is measured.
    m_wndTree->scrollToItem(item);
    const QRect rect = m_wndTree->visualItemRect(item);
    // Under the node's label, as a click on it would open it.
    const QPoint at(rect.left() + m_wndTree->iconSize().width() + 8, rect.bottom());
    RunContextMenu(item, m_wndTree->viewport()->mapToGlobal(at));
}

bool CLedScreenPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_wndTree)
        return QWidget::eventFilter(watched, event);
    const bool menuKey = event->type() == QEvent::ContextMenu &&
                         static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard;
    // The combination must match exactly; Ctrl+Shift+F10 is passed on. The type is tested before
    // the cast, as other events are not key events.
    const bool shiftF10 = event->type() == QEvent::KeyPress &&
                          static_cast<QKeyEvent*>(event)->keyCombination() == (Qt::SHIFT | Qt::Key_F10);
    if (menuKey || shiftF10) {
        OnKeyboardContextMenu();
        // Consuming the event keeps the tree from handling the same key again.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Selects the node, builds the entries for its depth and runs the chosen command. Command 0 means
// that the menu was closed without a choice.
void CLedScreenPane::RunContextMenu(QTreeWidgetItem* item, const QPoint& globalPos)
{
    m_wndTree->setCurrentItem(item); // the menu acts on the node it was opened on
    std::vector<ScreenTreeMenu::Entry> entries = ScreenTreeMenu::Entries(GetItemDepth(item));
    // The program menu offers the area kinds the toolbar offers for the card.
    std::erase_if(entries, [this](const ScreenTreeMenu::Entry& e) {
        const int type = ScreenTreeMenu::AreaTypeOf(e.command);
        // Entries that add no area have a negative type and stay whatever the filter says.
        return type >= 0 && m_areaKindOffered && !m_areaKindOffered(type);
    });
    int command = 0;
    if (m_menuRunner) {
        command = m_menuRunner(entries, globalPos);
    } else {
        QMenu menu(this);
        for (const ScreenTreeMenu::Entry& e : entries) {
            const int type = ScreenTreeMenu::AreaTypeOf(e.command);
            QAction* a = menu.addAction(e.textId ? LoadStr(e.textId) : AreaKindWord(type));
            a->setData(e.command);
        }
        if (QAction* chosen = menu.exec(globalPos))
            command = chosen->data().toInt();
    }
    if (command)
        RunMenuCommand(command);
}

void CLedScreenPane::RunMenuCommand(int command)
{
    using namespace ScreenTreeMenu;
    switch (command) {
    case CMD_CUT: CutSelected(); break;
    case CMD_COPY: CopySelected(); break;
    case CMD_PASTE: Paste(); break;
    case CMD_ADD_PROGRAM: AddItem(ADD_PROGRAM); break;
    case CMD_SHARE_PROGRAMS: SharePrograms(); break;
    case CMD_DELETE:
        // Like the main window's Delete: only a program or an area, and only when confirmed.
        if (GetItemDepth(m_wndTree->currentItem()) > 0 && m_wndTree->currentItem() && ConfirmDelete())
            DeleteSelected();
        break;
    default:
        // The remaining commands add an area; one that maps to no area type is ignored.
        if (const int type = AreaTypeOf(command); type >= 0)
            AddItem(type);
        break;
    }
}
