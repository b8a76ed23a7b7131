#pragma once

#include <QWidget>

class CKorvelantisDoc;
class CLedAreaObj;
class CLedProgramObj;
class CLedScreenObj;
class CLedScreenObjList;
class CObjHolder;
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

signals:
    void statusCode(int screenId, int code); // screenId 0: no screen
    void toast(const QString& text);
    void currentObjectChanged(CObjHolder* obj);
    void currentScreenChanged(CLedScreenObj* screen);
    void currentProgramChanged(CLedProgramObj* program);

private:
    void SelectNode(QTreeWidgetItem* item);
    QTreeWidgetItem* InsertNode(QTreeWidgetItem* parent, const QString& name, int icon, CObjHolder* obj);
    void InsertAreas(QTreeWidgetItem* programNode, CLedProgramObj* program);
    CLedProgramObj* TargetProgram() const;
    QTreeWidgetItem* TargetScreenNode() const;
    // Adds an area (new or pasted) to the target program, or refuses and deletes it.
    bool PlaceArea(CLedAreaObj* area);
    QTreeWidgetItem* PlaceProgram(CLedScreenObj* screen, QTreeWidgetItem* screenNode, CLedProgramObj* program,
                                  bool select);
    void MarkModified();

    QTreeWidget* m_wndTree;
    CKorvelantisDoc* m_pDoc = nullptr;
    CLedScreenObjList* m_pScreenList = nullptr;
    CObjHolder* m_pCurrentObject = nullptr;
    QTreeWidgetItem* m_hLastSelected = nullptr;
    bool m_bTrackSelection = true;
};
