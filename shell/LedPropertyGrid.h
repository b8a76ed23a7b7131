#pragma once

#include "model/ObjectChange.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class CAreaContentEditors;
class CLedObjPropertyDlg;
class QSplitter;

class CKorvelantisDoc;
class CLedAreaObj;
class CLedDialogFactory;
class CObjHolder;
class CPropertyGrid;
class CPropertyGridItem;
class CPropertyGridWidget;
class QAction;
class QToolBar;

// The object-property pane: the property grid of the current object with a file toolbar for the
// play lists of picture and dynamic areas, and beside it the strip of property pages. Grid
// notifications go to the current object; value changes and in-place buttons mark the document
// modified. The pane handles the change notification of content objects: after any change (the
// page, the grid, an import, a source reload, a drag on the surface) the page and the grid that
// did not make it load the object again, and objectChanged tells the main window.
class CLedPropertyGrid : public QWidget
{
    Q_OBJECT
public:
    explicit CLedPropertyGrid(QWidget* parent = nullptr);
    ~CLedPropertyGrid() override;

    void SetDocument(CKorvelantisDoc* doc) { m_pDoc = doc; }
    // The factory of the content editors (the table editor of 32852 and of the table buttons).
    void SetDialogFactory(const CLedDialogFactory* factory);
    CPropertyGrid* Grid() const;
    CPropertyGridWidget* GridWidget() const { return m_wndGrid; }
    QToolBar* FileBar() const { return m_wndFileBar; }
    QAction* FileAction(int commandId) const;
    CObjHolder* CurrentObject() const { return m_pObject; }

    // Shows the object's properties in the grid (null: none) and its page (null: the page stays).
    void ShowObject(CObjHolder* obj);
    // The page strip, made again in the current language (the same object shows).
    void RecreatePages();
    // The grid's length in the splitter it shares with the page strip: across when the strip is
    // beside the grid, down when it is below. What the user left is kept in the profile; 0 for
    // none (the grid and the strip then share the length evenly).
    struct GridLengths
    {
        int across = 0;
        int down = 0;
    };
    GridLengths GetGridLengths() const;
    // Takes lengths kept before; the one of the splitter's orientation applies now.
    void SetGridLengths(const GridLengths& lengths);
    // The width the shown page needs below the grid, with a scroll bar beside it.
    int PageWidth() const;

    // Beside the page strip the grid keeps a usable column; the strip keeps the shown page's
    // width. The grid's length there: `wanted` (kept or an even share of `total`), less where
    // the page would be cut, never below the column.
    static constexpr int kGridColumn = 240;
    static int GridLengthBeside(int total, int wanted, int pageWidth);
    CLedObjPropertyDlg* Pages() const { return m_dlgObjProperty; }
    // Stops the pages' commands still running (before the document deletes its screens).
    void StopCommands();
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
    // A content object changed (after the editors loaded it again).
    void objectChanged(CObjHolder* obj, ObjectChange change);
    // The shown page needs the pane `width` pixels wide to show whole (pages are made when first
    // shown, and grow with their language and their object's lists).
    void pageNeedsWidth(int width);

protected:
    // The page strip goes beside the grid when the pane is wide enough for both, else below it:
    // looked at again when the pane's size or the shown page's size changes.
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitOrientation();
    // The kept length of the current orientation, when there is one that leaves the strip room.
    void ApplyGridLength();
    // Beside the grid: the strip as wide as the shown page needs.
    void KeepPageWhole();
    void OnObjectChanged(CObjHolder* obj, ObjectChange change, const void* source);
    // Fills the grid again from the object, keeping the selected item and the scroll position.
    void ReloadGrid();
    void OnValueChanged(CPropertyGridItem* item);
    void OnInplaceButton(CPropertyGridItem* item, int buttonId);
    // 32852: the table editor on the selected table entry, or on a new table, of the current
    // picture or dynamic area; a saved table joins the play list.
    void EditTable();
    // 32854: the rich-text editor on the selected rich-text entry, or on a new text, of the
    // current picture or dynamic area; a new text saved to a file joins a picture area's list.
    void EditRichText();
    // A play-list command on the current picture or dynamic area (nothing for other objects).
    void RunFileCommand(void (*run)(CLedAreaObj&, CPropertyGrid*));

    CPropertyGridWidget* m_wndGrid;
    QToolBar* m_wndFileBar;
    QSplitter* m_splitter;
    CLedObjPropertyDlg* m_dlgObjProperty;
    GridLengths m_gridLengths;
    bool m_bReloadPending = false;
    CKorvelantisDoc* m_pDoc = nullptr;
    CObjHolder* m_pObject = nullptr;
    const CLedDialogFactory* m_pFactory = nullptr;
    // The file dialogs the areas' grid buttons open (installed unless the program has some).
    std::unique_ptr<CAreaContentEditors> m_editors;
};
