/*
 * Shows one object in two views, a property grid with a file bar and a strip of pages, and keeps
 * them in step. ShowObject fills both. An edit in the grid goes to the object, marks the document
 * modified and is announced with this as the source; OnObjectChanged takes announced changes and
 * reloads whichever view did not make them. The remaining code shares out the space:
 * FitOrientation puts the views side by side or one above the other, and KeepPageWhole holds the
 * grid back where it would cut the page.
 */
#include "shell/LedPropertyGrid.h"

#include "platform/StringTable.h"

#include "carddata/LedBitmapList.h"
#include "forms/FileDialogs.h"
#include "forms/LedDialogFactory.h"
#include "forms/LedObjectPage.h"
#include "forms/LedWidgetText.h"
#include "forms/PropertyGridWidget.h"
#include "model/AreaPreviewWindow.h"
#include "model/KorvelantisDoc.h"
#include "model/LedAreaObj.h"
#include "model/LedAreaPropertyGrid.h"
#include "model/LedFileItem.h"
#include "model/ModelGlobals.h"
#include "model/ObjHolder.h"
#include "model/PropertyGrid.h"
#include "model/PropertyGridItem.h"
#include "pages/LedObjPropertyDlg.h"
#include "shell/AreaContentEditors.h"
#include "shell/FileBarRules.h"
#include "shell/ShellIcons.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

// Shared by all instances. A change shows in the bar at the next UpdateFileBar, not by itself.
bool CLedPropertyGrid::s_bPreviewing = false;

namespace {

// Beside a page: room for the strip's vertical scroll bar.
constexpr int kScrollBarRoom = 24;

enum
{
    // Renumbering one of these also changes the text its button loads and its object name, such as
    // cmd32853 for adding pictures.
    CMD_TABLE_EDIT = 32852,
    CMD_ADD_PICTURE = 32853,
    CMD_TEXT_EDIT = 32854,
    CMD_DELETE_FILE = 32855,
    CMD_MOVE_DOWN = 32856,
    CMD_MOVE_UP = 32857,
};

} // namespace

CLedPropertyGrid::CLedPropertyGrid(QWidget* parent)
    : QWidget(parent), m_wndGrid(new CPropertyGridWidget), m_wndFileBar(new QToolBar),
      m_splitter(new QSplitter(Qt::Horizontal, this)), m_dlgObjProperty(new CLedObjPropertyDlg)
{
    // The grid with its file bar, and the page strip beside it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_splitter);
    auto* gridColumn = new QWidget(m_splitter);
    auto* gridLayout = new QVBoxLayout(gridColumn);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    m_wndFileBar->setParent(gridColumn);
    m_wndGrid->setParent(gridColumn);
    gridLayout->addWidget(m_wndFileBar);
    gridLayout->addWidget(m_wndGrid, 1);
    auto* pages = new QScrollArea(m_splitter);
    pages->setObjectName(QStringLiteral("pageStrip"));
    pages->setWidgetResizable(true);
    pages->setFrameShape(QFrame::NoFrame);
    pages->setWidget(m_dlgObjProperty);
    m_splitter->addWidget(gridColumn);
    m_splitter->addWidget(pages);
    m_splitter->setStretchFactor(0, 2);
    m_splitter->setStretchFactor(1, 3);
    m_splitter->setChildrenCollapsible(false);
    m_dlgObjProperty->installEventFilter(this);
    // What the user sets is kept for the orientation it was set in.
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
        KeepPageWhole(); // the handle stops where the page beside the grid would be cut
        int& kept = m_splitter->orientation() == Qt::Horizontal ? m_gridLengths.across : m_gridLengths.down;
        // Read after KeepPageWhole, so the corrected length is kept and not the one dragged to.
        // QSplitter does not emit splitterMoved for setSizes, so the fitting code does not
        // overwrite what the user chose.
        kept = m_splitter->sizes().value(0);
    });
    // The handler captures this, so the destructor has to take it away again.
    SetObjectChangeHandler([this](CObjHolder* obj, ObjectChange change, const void* source) {
        OnObjectChanged(obj, change, source);
    });
    m_wndFileBar->setObjectName(QStringLiteral("fileBar"));
    m_wndFileBar->setIconSize(QSize(16, 16));
    struct Cmd
    {
        int id; // the command id, also the id of its text ("text\ntool-tip")
        const char* theme;
    };
    const Cmd cmds[] = {
        {CMD_ADD_PICTURE, "list-add"},
        {CMD_TEXT_EDIT, "accessories-text-editor"},
        {CMD_TABLE_EDIT, "x-office-spreadsheet"},
        {CMD_DELETE_FILE, "list-remove"},
        {CMD_MOVE_DOWN, "go-down"},
        {CMD_MOVE_UP, "go-up"},
    };
    for (const Cmd& c : cmds) {
        // A text "Add\nAdd files" gives the label "Add" and the tool-tip "Add files"; without a
        // line break the label serves as both.
        const QStringList text = LoadStr(c.id).split(QLatin1Char('\n'));
        QAction* a = m_wndFileBar->addAction(ShellIcons::Themed(QString::fromLatin1(c.theme)), text.value(0));
        a->setToolTip(text.value(1, text.value(0)));
        a->setData(c.id);
        a->setObjectName(QStringLiteral("cmd%1").arg(c.id));
        SetTextId(a, c.id); // the language switch resets the texts by it
    }
    connect(FileAction(CMD_ADD_PICTURE), &QAction::triggered, this, [this] {
        const QStringList paths =
            FileDialogs::OpenFileNames(this, QString(), DocumentDir(),
                                       QStringLiteral("(*.bmp *.jpg *.png *.gif *.grid *.rtf *.doc *.docx)"));
        AddFiles(paths);
    });
    connect(FileAction(CMD_TABLE_EDIT), &QAction::triggered, this, &CLedPropertyGrid::EditTable);
    connect(FileAction(CMD_TEXT_EDIT), &QAction::triggered, this, &CLedPropertyGrid::EditRichText);
    // Play-list entries of picture and dynamic areas: remove, move down, move up.
    const struct
    {
        int id;
        void (*run)(CLedAreaObj&, CPropertyGrid*);
    } fileCommands[] = {{CMD_DELETE_FILE, &CLedAreaPropertyGrid::RemoveSelectedFile},
                        {CMD_MOVE_DOWN, &CLedAreaPropertyGrid::MoveSelectedFileDown},
                        {CMD_MOVE_UP, &CLedAreaPropertyGrid::MoveSelectedFileUp}};
    // The function pointer is captured by value because the table ends with the constructor.
    for (const auto& c : fileCommands) {
        connect(FileAction(c.id), &QAction::triggered, this, [this, run = c.run] { RunFileCommand(run); });
    }
    m_wndFileBar->hide();

    connect(m_wndGrid, &CPropertyGridWidget::propertyValueChanged, this, &CLedPropertyGrid::OnValueChanged);
    connect(m_wndGrid, &CPropertyGridWidget::propertyInplaceButton, this, &CLedPropertyGrid::OnInplaceButton);
    // A cleared selection is not passed to the object, but the file bar still has to follow it.
    connect(m_wndGrid, &CPropertyGridWidget::propertySelectionChanged, this, [this](CPropertyGridItem* item) {
        if (m_pObject && item)
            m_pObject->OnPropertySelectionChanged(item);
        UpdateFileBar();
    });
    UpdateFileBar();
    // When editors are already registered they stay in use and m_editors remains null, which is
    // why SetDialogFactory and the destructor test it.
    if (!GetAreaContentEditors()) {
        m_editors = std::make_unique<CAreaContentEditors>(this);
        m_editors->SetDialogFactory(m_pFactory);
        SetAreaContentEditors(m_editors.get());
    }
}

CLedPropertyGrid::~CLedPropertyGrid()
{
    SetObjectChangeHandler(nullptr);
    // The grid widget is destroyed after this object: nothing of it reaches us any more.
    m_wndGrid->disconnect(this);
    // Withdraws the editors just when they are this grid's own; they are destroyed with it, and
    // the registered pointer would dangle.
    if (m_editors && GetAreaContentEditors() == m_editors.get())
        SetAreaContentEditors(nullptr);
}

// Passes the same factory to the pages and to the editors this grid owns. They hold a plain
// pointer, so the factory has to outlive its use by them.
void CLedPropertyGrid::SetDialogFactory(const CLedDialogFactory* factory)
{
    m_pFactory = factory;
    m_dlgObjProperty->SetDialogFactory(factory);
    if (m_editors)
        m_editors->SetDialogFactory(factory);
}

void CLedPropertyGrid::EditTable()
{
    // The cast also yields null when no object is shown, so that case ends here too.
    auto* area = dynamic_cast<CLedAreaObj*>(m_pObject);
    if (!area || !m_pFactory || (area->m_nTypeCode != AREA_PICTURE && area->m_nTypeCode != AREA_DYNAMIC))
        return;
    // The selected table entry, else a new table.
    QString path;
    CPropertyGridItem* selected = Grid()->GetSelectedItem();
    if (selected && selected->GetID() == CLedAreaPropertyGrid::kIdFileItem) {
        auto* entry = static_cast<CLedFileItem*>(selected->GetItemData());
        // The item data is a bare pointer cast without a type check. Looking it up in the play
        // list comes before its file type is read, so a pointer that is not in the list is not
        // followed here.
        if (entry && area->m_fileList.IndexOf(entry) >= 0 && entry->m_nFileType == CONTENT_TABLE)
            path = entry->m_strPath;
    }
    LedDialogRequest request;
    request.parent = this;
    request.doc = m_pDoc;
    request.area = area;
    request.filePath = &path;
    // By the time of a save another object may be shown; comparing with the one the editor was
    // opened for keeps the grid from jumping back to it.
    CObjHolder* shown = m_pObject;
    request.onSaved = [this, shown](const QString&) {
        if (m_pObject == shown)
            ShowObject(shown); // the grid lists a table that joined the play list
    };
    m_pFactory->Open(LedDialogKind::TableEditor, request);
    if (!path.isEmpty() && QFileInfo::exists(path) && m_pDoc)
        m_pDoc->SetModifiedFlag(true);
    UpdateFileBar();
}

void CLedPropertyGrid::EditRichText()
{
    auto* area = dynamic_cast<CLedAreaObj*>(m_pObject);
    if (!area || !m_pFactory || (area->m_nTypeCode != AREA_PICTURE && area->m_nTypeCode != AREA_DYNAMIC))
        return;
    // The selected rich-text entry, else a new text.
    QString path;
    CLedFileItem* entry = nullptr;
    CPropertyGridItem* selected = Grid()->GetSelectedItem();
    if (selected && selected->GetID() == CLedAreaPropertyGrid::kIdFileItem) {
        auto* item = static_cast<CLedFileItem*>(selected->GetItemData());
        if (item && area->m_fileList.IndexOf(item) >= 0 && item->m_nFileType == CONTENT_RICHTEXT) {
            entry = item;
            path = item->m_strPath;
        }
    }
    // Path and alignment are lent to the editor by address and read back after Open returns, so
    // both must live until then. A new text starts with alignment 0.
    int vAlign = entry ? entry->m_nVAlign : 0;
    LedDialogRequest request;
    request.parent = this;
    request.doc = m_pDoc;
    request.area = area;
    request.filePath = &path;
    request.textVAlign = &vAlign;
    request.formatSize = QSize(area->m_nWidth, area->m_nHeight);
    // By the area's window, or centred when that lies near an edge of the screen.
    if (const auto* window = dynamic_cast<const QWidget*>(area->m_pPreviewWnd);
        window && window->isVisible()) {
        const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        const QRect full = screen ? screen->availableGeometry() : QRect();
        // Mapped to global coordinates because the window's own position may be relative to a
        // parent, while the screen rectangle is not.
        const QRect w(window->mapToGlobal(QPoint(0, 0)), window->size());
        request.hasEditorPos = screen != nullptr;
        // Take a screen of 1920 by 1080 at 0,0. A window with its left edge at 150 fails the first
        // test, as 150 - 200 is below 0, and the editor goes to 960 - 300 = 660, 540 - 200 = 340.
        // A window at 400,200 that is 100 high passes all four; its bottom is 299, so with an area
        // height of 64 the editor goes to 400, 299 + 64 - 100 = 263.
        if (w.left() - 200 < full.left() || w.left() + 200 > full.right() || w.bottom() - 50 < full.top() ||
            w.top() + 300 > full.bottom())
            request.editorPos =
                QPoint(full.left() + full.width() / 2 - 300, full.top() + full.height() / 2 - 200);
        else
            request.editorPos = QPoint(w.left(), w.bottom() + area->m_nHeight - window->height());
    }
    const bool saved = m_pFactory->Open(LedDialogKind::RichTextEditor, request) == CLedDialogFactory::kOk;
    if (saved && !path.isEmpty() && QFileInfo::exists(path)) {
        // Looked up again because the play list may have changed while the editor was open. If the
        // entry is gone, or there was none, a picture area takes the text as a new entry and a
        // dynamic area adds nothing.
        if (entry && area->m_fileList.IndexOf(entry) >= 0) {
            entry->m_nVAlign = vAlign;
            entry->SetFile(path);
        } else if (area->m_nTypeCode == AREA_PICTURE) {
            QString name;
            area->AddFileItem(path, &name, vAlign);
        }
        if (m_pDoc)
            m_pDoc->SetModifiedFlag(true);
        if (m_pObject == area) {
            ShowObject(area); // the grid lists the text
            // With this as the source, OnObjectChanged does not schedule a reload of the grid that
            // was just filled.
            NotifyObjectChanged(area, ObjectChange::Values, this);
        }
    }
    UpdateFileBar();
}

CPropertyGrid* CLedPropertyGrid::Grid() const
{
    return m_wndGrid->Grid();
}

// Finds an action by the command id stored in its data. Callers use the result without a null
// test, so an id they pass must stand in the constructor's cmds table.
QAction* CLedPropertyGrid::FileAction(int commandId) const
{
    for (QAction* a : m_wndFileBar->actions()) {
        if (a->data().toInt() == commandId)
            return a;
    }
    return nullptr;
}

// Null is allowed and leaves the grid empty. The pending flag is cleared because a fresh fill
// makes a waiting reload needless. The fit comes last, as the page now shown may need another
// width.
void CLedPropertyGrid::ShowObject(CObjHolder* obj)
{
    m_pObject = obj;
    m_bReloadPending = false;
    Grid()->ResetContent();
    if (obj)
        obj->FillPropertyGrid(Grid());
    m_wndGrid->Rebuild();
    UpdateFileBar();
    m_dlgObjProperty->ShowObject(obj);
    FitOrientation();
}

void CLedPropertyGrid::RecreatePages()
{
    m_dlgObjProperty->RecreatePages();
    FitOrientation(); // the pages' widths change with the language
}

void CLedPropertyGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FitOrientation();
}

// Only watches: the event goes on to the base class, so the host still gets it. The fit is queued
// and thus runs after the current event, when the page's new minimum width can be measured.
bool CLedPropertyGrid::eventFilter(QObject* watched, QEvent* event)
{
    // A page that grows or shrinks (its texts set, another page shown) asks its host for a
    // new layout.
    if (watched == m_dlgObjProperty && event->type() == QEvent::LayoutRequest)
        QMetaObject::invokeMethod(this, &CLedPropertyGrid::FitOrientation, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

// Gives the grid the wanted length as far as the page keeps its width, but no less than
// kGridColumn. Of 1000 with a page of 600, a wish of 500 becomes 400 if kGridColumn is no larger
// than that. When the two minimums do not fit together, the grid's wins.
int CLedPropertyGrid::GridLengthBeside(int total, int wanted, int pageWidth)
{
    return qMax(kGridColumn, qMin(wanted, total - pageWidth));
}

// Depends on the page host's present content, so it is asked for anew at each fit and not stored.
int CLedPropertyGrid::PageWidth() const
{
    return m_dlgObjProperty->minimumSizeHint().width() + kScrollBarRoom;
}

void CLedPropertyGrid::FitOrientation()
{
    const int page = PageWidth();
    // Even alone in a row the page would be cut, so listeners are told the width it needs. This
    // repeats at each fit while the panel is too narrow.
    if (page > width())
        emit pageNeedsWidth(page);
    // Beside the grid only when both fit without cutting the page: the grid keeps a usable column.
    const Qt::Orientation wanted = width() >= kGridColumn + page ? Qt::Horizontal : Qt::Vertical;
    // Without a turn the present split stays, apart from a correction for the page.
    if (m_splitter->orientation() == wanted) {
        KeepPageWhole();
        return;
    }
    m_splitter->setOrientation(wanted);
    // After a turn the grid takes the length kept for the orientation, else half.
    const int length = wanted == Qt::Horizontal ? width() : height();
    // Sizes from the other orientation mean nothing here, so the split starts even. The second
    // part is the remainder: 401 gives 200 and 201.
    m_splitter->setSizes({length / 2, length - length / 2});
    ApplyGridLength();
}

void CLedPropertyGrid::ApplyGridLength()
{
    const bool across = m_splitter->orientation() == Qt::Horizontal;
    const int kept = across ? m_gridLengths.across : m_gridLengths.down;
    const int length = across ? m_splitter->width() : m_splitter->height();
    const int handle = m_splitter->handleWidth();
    // A kept length of 0 or less counts as not set. One that leaves no room for the page is passed
    // over but not erased, so a later call can still use it. With a width of 700, a handle of 5
    // and 300 kept, the page gets 395.
    if (kept > 0 && kept + handle < length)
        m_splitter->setSizes({kept, length - handle - kept});
    KeepPageWhole();
}

void CLedPropertyGrid::KeepPageWhole()
{
    // One above the other, the page has the full width and the grid's length cannot cut it.
    if (m_splitter->orientation() != Qt::Horizontal)
        return;
    const QList<int> sizes = m_splitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    const int grid = GridLengthBeside(total, sizes.value(0), PageWidth());
    // Before the first layout the total can be 0, and kGridColumn would then leave a negative size
    // for the page. Equal lengths are skipped to spare a needless layout.
    if (total > 0 && grid != sizes.value(0))
        m_splitter->setSizes({grid, total - grid});
}

CLedPropertyGrid::GridLengths CLedPropertyGrid::GetGridLengths() const
{
    return m_gridLengths;
}

void CLedPropertyGrid::SetGridLengths(const GridLengths& lengths)
{
    m_gridLengths = lengths;
    // Applies the length for the present orientation; the other one waits for the next turn.
    ApplyGridLength();
}

void CLedPropertyGrid::StopCommands()
{
    m_dlgObjProperty->StopCommands();
}

void CLedPropertyGrid::OnObjectChanged(CObjHolder* obj, ObjectChange change, const void* source)
{
    if (!obj)
        return;
    // The page shows the object: it loads it again, unless it made the change.
    if (obj == m_dlgObjProperty->ShownObject()) {
        CLedObjectPage* page = m_dlgObjProperty->CurrentPage();
        if (page && page != source && page->Object() == obj) {
            if (change == ObjectChange::Rect)
                page->ExchangeRect(true);
            else
                page->ExchangeObject(false);
        }
    }
    // The grid: once after the current event, however many changes it brings.
    if (obj == m_pObject && source != this && !m_bReloadPending) {
        // The flag and not the timer decides whether a reload is due: when ShowObject has cleared
        // it meanwhile, the timer does nothing. Having this as its context, the timer call is
        // dropped if the grid is destroyed first.
        m_bReloadPending = true;
        QTimer::singleShot(0, this, [this] {
            if (m_bReloadPending)
                ReloadGrid();
        });
    }
    // Sent for objects not shown here as well, and for changes this grid made itself.
    emit objectChanged(obj, change);
}

void CLedPropertyGrid::ReloadGrid()
{
    m_bReloadPending = false;
    // An object that went meanwhile is no longer shown by the pages either.
    if (!m_pObject || m_dlgObjProperty->ShownObject() != m_pObject)
        return;
    // Items may not survive ResetContent, so the selection is remembered by id and looked up again
    // after the fill; 0 stands for no selection.
    const CPropertyGridItem* selected = Grid()->GetSelectedItem();
    const int selectedId = selected ? selected->GetID() : 0;
    const int scroll = m_wndGrid->verticalScrollBar()->value();
    Grid()->ResetContent();
    m_pObject->FillPropertyGrid(Grid());
    if (CPropertyGridItem* again = selectedId ? Grid()->FindItem(selectedId) : nullptr)
        Grid()->SetSelectedItem(again);
    m_wndGrid->Rebuild();
    // Must follow Rebuild, because the scroll bar limits the value to its range: if the new list
    // ends at 320, an old 500 becomes 320.
    m_wndGrid->verticalScrollBar()->setValue(scroll);
    UpdateFileBar();
}

void CLedPropertyGrid::ShowFileToolBar(bool show)
{
    m_wndFileBar->setVisible(show);
}

void CLedPropertyGrid::UpdateFileBar()
{
    for (int id : {CMD_TABLE_EDIT, CMD_ADD_PICTURE, CMD_TEXT_EDIT})
        FileAction(id)->setEnabled(FileBarRules::EditEnabled(s_bPreviewing));
    CPropertyGridItem* selected = Grid()->GetSelectedItem();
    for (int id : {CMD_DELETE_FILE, CMD_MOVE_DOWN, CMD_MOVE_UP}) {
        QAction* a = FileAction(id);
        // The present state goes into the rule too, so the outcome can depend on earlier calls and
        // not just on the selection.
        a->setEnabled(FileBarRules::FileEnabled(s_bPreviewing, selected != nullptr,
                                                selected ? selected->GetID() : 0, a->isEnabled()));
    }
}

// Returns how many paths the area took. A refused path is skipped and the rest go on, so three
// paths with one refused give 2. With none taken, the document is not marked and nobody is
// notified.
int CLedPropertyGrid::AddFiles(const QStringList& paths)
{
    auto* area = dynamic_cast<CLedAreaObj*>(m_pObject);
    if (!area || area->m_nTypeCode != AREA_PICTURE) // dynamic areas take their files from their source
        return 0;
    int added = 0;
    for (const QString& path : paths) {
        QString name;
        if (area->AddFileItem(path, &name, 0))
            ++added;
    }
    if (added > 0) {
        if (m_pDoc)
            m_pDoc->SetModifiedFlag(true);
        ShowObject(m_pObject); // the grid lists the new files
        NotifyObjectChanged(m_pObject, ObjectChange::Values, this);
    }
    return added;
}

void CLedPropertyGrid::OnValueChanged(CPropertyGridItem* item)
{
    if (!m_pObject || !item)
        return;
    // Id and object are kept before the object handles the change, so the steps below do not rely
    // on the item or on m_pObject still being the same.
    const int id = item->GetID();
    CObjHolder* obj = m_pObject;
    obj->OnPropertyValueChanged(item);
    if (m_pDoc)
        m_pDoc->SetModifiedFlag(true);
    emit valueChanged(id);
    // Comes after the object has taken the value, since the page reads the object again on this
    // notice.
    NotifyObjectChanged(obj, ObjectChange::Values, this);
}

// Runs a play-list command on the shown area. No ShowObject follows, so run has to keep the grid's
// items in step with the list itself; Rebuild then brings the widget up to date. The bar is
// updated after that because the selection may have changed.
void CLedPropertyGrid::RunFileCommand(void (*run)(CLedAreaObj&, CPropertyGrid*))
{
    auto* area = dynamic_cast<CLedAreaObj*>(m_pObject);
    if (!area || (area->m_nTypeCode != AREA_PICTURE && area->m_nTypeCode != AREA_DYNAMIC))
        return;
    run(*area, Grid());
    m_wndGrid->Rebuild();
    if (m_pDoc)
        m_pDoc->SetModifiedFlag(true);
    UpdateFileBar();
    NotifyObjectChanged(area, ObjectChange::Values, this);
}

void CLedPropertyGrid::OnInplaceButton(CPropertyGridItem* item, int buttonId)
{
    if (!m_pObject || !item)
        return;
    // A push-button item reports its press as a change of its value, as its object expects.
    if (item->GetKind() == CPropertyGridItem::kindButton && buttonId == 0) {
        // OnValueChanged marks the document and notifies by itself; without the return both would
        // happen twice.
        OnValueChanged(item);
        return;
    }
    CObjHolder* obj = m_pObject;
    obj->OnPropertyInplaceButton(item, buttonId);
    if (m_pDoc)
        m_pDoc->SetModifiedFlag(true);
    emit valueChanged(item->GetID());
    NotifyObjectChanged(obj, ObjectChange::Values, this);
}
