#pragma once

#include <QWidget>
#include <memory>

class CAreaContentEditors;

class CKorvelantisDoc;
class CLedAreaObj;
class CObjHolder;
class CPropertyGrid;
class CPropertyGridItem;
class CPropertyGridWidget;
class QAction;
class QToolBar;

// The object-property pane: the property grid of the current object and a file toolbar
// for the play lists of picture and dynamic areas. Grid notifications go to the current
// object; value changes and in-place buttons mark the document modified.
class CLedPropertyGrid : public QWidget
{
    Q_OBJECT
public:
    explicit CLedPropertyGrid(QWidget* parent = nullptr);
    ~CLedPropertyGrid() override;

    void SetDocument(CKorvelantisDoc* doc) { m_pDoc = doc; }
    CPropertyGrid* Grid() const;
    CPropertyGridWidget* GridWidget() const { return m_wndGrid; }
    QToolBar* FileBar() const { return m_wndFileBar; }
    QAction* FileAction(int commandId) const;
    CObjHolder* CurrentObject() const { return m_pObject; }

    // Shows the object's properties (null: none).
    void ShowObject(CObjHolder* obj);
    void ShowFileToolBar(bool show);
    // Adds content files to the current picture or dynamic area's play list.
    int AddFiles(const QStringList& paths);
    // Applies the toolbar's enable rules (also run on every grid selection change).
    void UpdateFileBar();
    // Presses an item's in-place button (0: a push-button item) as the user would.
    void PressButton(CPropertyGridItem* item, int buttonId) { OnInplaceButton(item, buttonId); }

    static bool s_bPreviewing; // set while the preview plays

signals:
    void valueChanged(int itemId);

private:
    void OnValueChanged(CPropertyGridItem* item);
    void OnInplaceButton(CPropertyGridItem* item, int buttonId);
    // A play-list command on the current picture or dynamic area (nothing for other objects).
    void RunFileCommand(void (*run)(CLedAreaObj&, CPropertyGrid*));

    CPropertyGridWidget* m_wndGrid;
    QToolBar* m_wndFileBar;
    CKorvelantisDoc* m_pDoc = nullptr;
    CObjHolder* m_pObject = nullptr;
    // The file dialogs the areas' grid buttons open (installed unless the program has some).
    std::unique_ptr<CAreaContentEditors> m_editors;
};
