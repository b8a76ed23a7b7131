#include "shell/LedPropertyGrid.h"

#include "platform/StringTable.h"

#include "forms/LedWidgetText.h"
#include "forms/PropertyGridWidget.h"
#include "model/KorvelantisDoc.h"
#include "model/LedAreaObj.h"
#include "model/LedAreaPropertyGrid.h"
#include "model/ModelGlobals.h"
#include "model/ObjHolder.h"
#include "model/PropertyGrid.h"
#include "model/PropertyGridItem.h"
#include "shell/AreaContentEditors.h"
#include "shell/FileBarRules.h"
#include "shell/ShellIcons.h"

#include <QAction>
#include <QFileDialog>
#include <QToolBar>
#include <QVBoxLayout>

bool CLedPropertyGrid::s_bPreviewing = false;

namespace {

enum
{
    CMD_TABLE_EDIT = 32852,
    CMD_ADD_PICTURE = 32853,
    CMD_TEXT_EDIT = 32854,
    CMD_DELETE_FILE = 32855,
    CMD_MOVE_DOWN = 32856,
    CMD_MOVE_UP = 32857,
};

} // namespace

CLedPropertyGrid::CLedPropertyGrid(QWidget* parent)
    : QWidget(parent), m_wndGrid(new CPropertyGridWidget(this)), m_wndFileBar(new QToolBar(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_wndFileBar);
    layout->addWidget(m_wndGrid, 1);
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
        const QStringList text = LoadStr(c.id).split(QLatin1Char('\n'));
        QAction* a = m_wndFileBar->addAction(ShellIcons::Themed(QString::fromLatin1(c.theme)), text.value(0));
        a->setToolTip(text.value(1, text.value(0)));
        a->setData(c.id);
        a->setObjectName(QStringLiteral("cmd%1").arg(c.id));
        SetTextId(a, c.id); // the language switch resets the texts by it
    }
    connect(FileAction(CMD_ADD_PICTURE), &QAction::triggered, this, [this] {
        const QStringList paths = QFileDialog::getOpenFileNames(
            this, QString(), DocumentDir(),
            QStringLiteral("(*.bmp *.jpg *.png *.gif *.grid *.rtf *.doc *.docx)"));
        AddFiles(paths);
    });
    // Play-list entries of picture and dynamic areas: remove, move down, move up.
    const struct
    {
        int id;
        void (*run)(CLedAreaObj&, CPropertyGrid*);
    } fileCommands[] = {{CMD_DELETE_FILE, &CLedAreaPropertyGrid::RemoveSelectedFile},
                        {CMD_MOVE_DOWN, &CLedAreaPropertyGrid::MoveSelectedFileDown},
                        {CMD_MOVE_UP, &CLedAreaPropertyGrid::MoveSelectedFileUp}};
    for (const auto& c : fileCommands) {
        connect(FileAction(c.id), &QAction::triggered, this, [this, run = c.run] { RunFileCommand(run); });
    }
    m_wndFileBar->hide();

    connect(m_wndGrid, &CPropertyGridWidget::propertyValueChanged, this, &CLedPropertyGrid::OnValueChanged);
    connect(m_wndGrid, &CPropertyGridWidget::propertyInplaceButton, this, &CLedPropertyGrid::OnInplaceButton);
    connect(m_wndGrid, &CPropertyGridWidget::propertySelectionChanged, this, [this](CPropertyGridItem* item) {
        if (m_pObject && item)
            m_pObject->OnPropertySelectionChanged(item);
        UpdateFileBar();
    });
    UpdateFileBar();
    if (!GetAreaContentEditors()) {
        m_editors = std::make_unique<CAreaContentEditors>(this);
        SetAreaContentEditors(m_editors.get());
    }
}

CLedPropertyGrid::~CLedPropertyGrid()
{
    // The grid widget is destroyed after this object: nothing of it reaches us any more.
    m_wndGrid->disconnect(this);
    if (m_editors && GetAreaContentEditors() == m_editors.get())
        SetAreaContentEditors(nullptr);
}

CPropertyGrid* CLedPropertyGrid::Grid() const
{
    return m_wndGrid->Grid();
}

QAction* CLedPropertyGrid::FileAction(int commandId) const
{
    for (QAction* a : m_wndFileBar->actions()) {
        if (a->data().toInt() == commandId)
            return a;
    }
    return nullptr;
}

void CLedPropertyGrid::ShowObject(CObjHolder* obj)
{
    m_pObject = obj;
    Grid()->ResetContent();
    if (obj)
        obj->FillPropertyGrid(Grid());
    m_wndGrid->Rebuild();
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
        a->setEnabled(FileBarRules::FileEnabled(s_bPreviewing, selected != nullptr,
                                                selected ? selected->GetID() : 0, a->isEnabled()));
    }
}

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
    }
    return added;
}

void CLedPropertyGrid::OnValueChanged(CPropertyGridItem* item)
{
    if (!m_pObject || !item)
        return;
    const int id = item->GetID();
    m_pObject->OnPropertyValueChanged(item);
    if (m_pDoc)
        m_pDoc->SetModifiedFlag(true);
    emit valueChanged(id);
}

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
}

void CLedPropertyGrid::OnInplaceButton(CPropertyGridItem* item, int buttonId)
{
    if (!m_pObject || !item)
        return;
    // A push-button item reports its press as a change of its value, as its object expects.
    if (item->GetKind() == CPropertyGridItem::kindButton && buttonId == 0) {
        OnValueChanged(item);
        return;
    }
    m_pObject->OnPropertyInplaceButton(item, buttonId);
    if (m_pDoc)
        m_pDoc->SetModifiedFlag(true);
    emit valueChanged(item->GetID());
}
