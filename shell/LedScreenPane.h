#pragma once

#include "shell/ScreenTreeMenu.h"

#include <QStringList>
#include <QWidget>
#include <functional>

class CKorvelantisDoc;
class CLedAreaObj;
class CLedProgramObj;
class CLedScreenObj;
class CLedScreenObjList;
class CObjHolder;
class QPoint;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

// The screen-list pane: the document's screens as a three-level tree (screen, program,
// area) and the editing commands on the selected node. Refusals go out as signals; the
// main window turns them into status-code pop-ups and toasts.
class CLedScreenPane : public QWidget
{
    Q_OBJECT
public:
    enum
    {
        ADD_PROGRAM = 101
    };

    explicit CLedScreenPane(QWidget* parent = nullptr);

    void SetDocument(CKorvelantisDoc* doc) { m_pDoc = doc; }
    // Rebuilds the tree from the list (oldest first, numbered 1, 2, ...) and selects the first screen.
    void SetScreenList(CLedScreenObjList* list);

    CLedScreenObj* GetSelectedScreen() const;
    CObjHolder* GetSelectedObject() const;
    QTreeWidget* Tree() const { return m_wndTree; }
    // Depth of a node: 0 screen, 1 program, 2 area.
    static int GetItemDepth(const QTreeWidgetItem* item);
    static CObjHolder* ObjectOf(const QTreeWidgetItem* item);

    // Editing commands on the selected node.
    void AddItem(int kind);
    void AddProgram();
    void AddArea(int typeCode);
    void DeleteSelected();
    void CopySelected();
    void CutSelected();
    void Paste();
    // Copies the selected screen's programs into each target (replacing theirs when
    // `replace`), up to each target's program limit, then rebuilds the tree.
    void SharePrograms(const QList<CLedScreenObj*>& targets, bool replace);
    // The share command: with a screen node selected, the share dialog chooses the targets
    // (their tree marks) and the replace option; on OK the programs are shared.
    void SharePrograms();

    // Context menu at a point of the tree (viewport coordinates): a node hit on its icon or
    // label is selected first, then its depth's menu runs on it.
    void OnContextMenu(const QPoint& pos);
    // The context menu of the selected node, by its label (the Menu key and Shift+F10).
    void OnKeyboardContextMenu();
    // Which area kinds the program menu offers (the kinds the toolbar offers for the card);
    // every kind without a filter.
    void SetAreaKindFilter(std::function<bool(int typeCode)> offered)
    {
        m_areaKindOffered = std::move(offered);
    }
    // Selects the node of a screen, program or area; an area's node is made first when its
    // program's nodes were not made yet.
    void SelectObject(CObjHolder* obj);
    // Makes the area nodes of a program node (they are made when it is first expanded).
    void EnsureAreaNodes(QTreeWidgetItem* programNode);
    // A command of the context menus on the selected node.
    void RunMenuCommand(int command);
    // Marks GPRS-terminal screens whose terminal is not online (icon and red text).
    void UpdateOnlineState();
    // Asks whether to delete ("是否确定删除!", OK and Cancel); the main window's Delete can ask
    // the same way.
    bool ConfirmDelete();

    // What the pane asks of its surroundings; tests replace them.
    using MenuRunner = std::function<int(const std::vector<ScreenTreeMenu::Entry>&, const QPoint& globalPos)>;
    using ShareChooser = std::function<bool(CLedScreenObjList* list, CLedScreenObj* source, bool* replace)>;
    void SetMenuRunner(MenuRunner runner) { m_menuRunner = std::move(runner); }
    void SetDeleteConfirmation(std::function<bool()> confirm) { m_confirmDelete = std::move(confirm); }
    void SetShareChooser(ShareChooser chooser) { m_shareChooser = std::move(chooser); }
    // The ids of the terminals online (from the GPRS server); none without a source.
    void SetOnlineIdSource(std::function<QStringList()> source) { m_onlineIds = std::move(source); }
    QTimer* OnlineTimer() const { return m_timerOnline; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void statusCode(int screenId, int code); // screenId 0: no screen
    void toast(const QString& text);
    void currentObjectChanged(CObjHolder* obj);
    void currentScreenChanged(CLedScreenObj* screen);
    void currentProgramChanged(CLedProgramObj* program);

private:
    void SelectNode(QTreeWidgetItem* item);
    // A node under the parent; without a parent a top-level node, in the tree or (detached)
    // not yet.
    QTreeWidgetItem* InsertNode(QTreeWidgetItem* parent, const QString& name, int icon, CObjHolder* obj,
                                bool detached = false);
    void InsertAreas(QTreeWidgetItem* programNode, CLedProgramObj* program);
    // A program's node; its area nodes wait until it is expanded.
    QTreeWidgetItem* InsertProgramNode(QTreeWidgetItem* screenNode, CLedProgramObj* program);
    void RunContextMenu(QTreeWidgetItem* item, const QPoint& globalPos);
    CLedProgramObj* TargetProgram() const;
    QTreeWidgetItem* TargetScreenNode() const;
    // Adds an area (new or pasted) to the target program, or refuses and deletes it.
    bool PlaceArea(CLedAreaObj* area);
    QTreeWidgetItem* PlaceProgram(CLedScreenObj* screen, QTreeWidgetItem* screenNode, CLedProgramObj* program,
                                  bool select);
    void MarkModified();
    // The design surface lets go of the shown program before programs are deleted.
    void ReleaseShownProgram();

    QTreeWidget* m_wndTree;
    CKorvelantisDoc* m_pDoc = nullptr;
    CLedScreenObjList* m_pScreenList = nullptr;
    CObjHolder* m_pCurrentObject = nullptr;
    QTreeWidgetItem* m_hLastSelected = nullptr;
    bool m_bTrackSelection = true;
    QTimer* m_timerOnline;
    MenuRunner m_menuRunner;
    ShareChooser m_shareChooser;
    std::function<bool()> m_confirmDelete;
    std::function<QStringList()> m_onlineIds;
    std::function<bool(int)> m_areaKindOffered;
};
