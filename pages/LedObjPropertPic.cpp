/*
 * Shows a picture area's play list as lines, edits the selected entry's effect values, and adds,
 * replaces, deletes and reorders entries. A line holds an entry's id, and code that needs the
 * entry looks it up by that id in the area's list, so a line that outlives its entry finds null.
 * Changes to the list run inside a CPlayListArea::Edit or through AddFileItem, and then go through
 * ListChanged, which rebuilds the lines, tells the other editors and shows the selected entry
 * again from the event loop. Selection changes end in OnFileSelChange, which loads the effect
 * controls and the preview. Editors opened from here can run while the area or entry disappears,
 * so both are checked again afterwards.
 */
#include "pages/LedObjPropertPic.h"

#include "forms/LedDialogFactory.h"
#include "forms/LedWidgetText.h"
#include "forms/MessageService.h"
#include "forms/TextFormat.h"
#include "model/AreaChoices.h"
#include "model/AreaPreviewWindow.h"
#include "model/DocumentModified.h"
#include "model/LedFileItem.h"
#include "model/LedFileManageList.h"
#include "model/LedPicObj.h"
#include "model/ModelGlobals.h"
#include "model/PlayListArea.h"
#include "platform/DataFolder.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The line's data under this role is the entry id as an unsigned 64-bit number; it is written with
// qulonglong and must be read with toULongLong.
constexpr int kEntryIdRole = Qt::UserRole;
// Upper bound of the stay time in seconds, applied when the edit's value is stored; the edit's
// validator lets larger numbers be typed.
constexpr int kMaxStayTime = 255;

} // namespace

CLedObjPropertPic::CLedObjPropertPic(QWidget* parent) : CLedObjPropertyBaseDlg(parent)
{}

// Splits at "|" and takes the pieces in pairs, caption then patterns. For "Pictures|*.bmp;*jpg||"
// the pieces are "Pictures", "*.bmp;*jpg" and two empty ones: the first pair gives "Pictures
// (*.bmp *.jpg)", the second has no patterns and is dropped. Several pairs are joined with ";;",
// the separator Qt's file dialogs expect.
QString CLedObjPropertPic::DialogFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList lines;
    // The bound needs a complete pair, so a caption left at the end without patterns is ignored.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (QString p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            p = p.trimmed();
            // The size test leaves a lone "*" as it is and keeps p[1] within the string; "*.*"
            // already has its dot and is unchanged too.
            if (p.startsWith(QLatin1Char('*')) && p.size() > 1 && p[1] != QLatin1Char('.'))
                p.insert(1, QLatin1Char('.'));
            patterns.append(p);
        }
        const QString caption = parts[i].trimmed();
        // With an empty caption the trim removes the leading space, leaving just "(*.bmp)".
        if (!patterns.isEmpty())
            lines.append(QStringLiteral("%1 (%2)").arg(caption, patterns.join(QLatin1Char(' '))).trimmed());
    }
    return lines.join(QStringLiteral(";;"));
}

// Takes rectangles instead of widgets, so the result depends on the arguments alone. On a
// 1920x1080 screen at the origin, a 400x200 window at (300, 100) whose client rectangle is the
// same and whose area is 64 high gives (300, 300) for a new rich text and (300, 164) for an
// existing one.
QPoint CLedObjPropertPic::EditorPosition(const QRect& window, const QRect& client, int areaHeight,
                                         const QRect& screen, bool newRichText)
{
    // QRect's right and bottom are the last pixels; the edges are one further.
    const int bottom = window.y() + window.height();
    // Needs 200 pixels of screen on both sides of the window's left edge, 300 below its top, and
    // its bottom at least 50 below the screen's top. A window at x = 150 on a screen starting at 0
    // fails the first test, and the editor goes to the middle: (660, 340) on 1920x1080.
    if (window.left() - 200 < screen.left() || window.left() + 200 > screen.x() + screen.width() ||
        bottom - 50 < screen.top() || window.top() + 300 > screen.y() + screen.height())
        return {screen.x() + screen.width() / 2 - 300, screen.y() + screen.height() / 2 - 200};
    if (newRichText)
        return {window.left(), bottom};
    // Client top plus area height is where the drawn area ends; the remaining terms add the
    // thickness of the frame below the client rectangle, which is zero when both rectangles are
    // equal.
    return {window.left(), areaHeight + client.top() + bottom - (client.y() + client.height())};
}

// Returns false and leaves `pos` untouched when there is no visible preview window or no screen;
// callers pass the result on as hasEditorPos, so the position counts only when it is true.
bool CLedObjPropertPic::EditorPos(bool newRichText, QPoint* pos) const
{
    // The cast gives null both for an area without a preview window and for a preview that is not
    // a QWidget.
    const auto* window = m_pArea ? dynamic_cast<const QWidget*>(m_pArea->m_pPreviewWnd) : nullptr;
    if (!window || !window->isVisible())
        return false;
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    // The widget's own rectangle serves as window and client alike, so the frame term in
    // EditorPosition comes to zero. mapToGlobal is needed because a child widget's position is
    // relative to its parent, while the screen rectangle is global.
    const QRect frame(window->mapToGlobal(QPoint(0, 0)), window->size());
    *pos = EditorPosition(frame, frame, m_pArea->m_nHeight, screen->availableGeometry(), newRichText);
    return true;
}

// ---- Object

void CLedObjPropertPic::SetObject(CObjHolder* object)
{
    // Null for an object that is not a picture area; the methods here test m_pPic and then do
    // nothing, and the list is shown empty.
    m_pPic = dynamic_cast<CLedPicObj*>(object);
    CLedObjPropertyBaseDlg::SetObject(object);
    RefreshFileList();
}

void CLedObjPropertPic::ObjectDestroyed(CObjHolder* object)
{
    // Compares pointers without touching the object, which is on its way out. Clearing m_pPic
    // first makes later lookups by id return null instead of reaching into the destroyed area.
    if (object == m_pObject) {
        m_pPic = nullptr;
        if (m_listFiles) {
            // Without the blocker, clearing would emit currentRowChanged and run OnFileSelChange
            // in the middle of the teardown.
            const QSignalBlocker quiet(m_listFiles);
            m_listFiles->clear();
        }
    }
    CLedObjPropertyBaseDlg::ObjectDestroyed(object);
}

void CLedObjPropertPic::ExchangeObject(bool save)
{
    if (!m_pPic)
        return;
    // The lines are rebuilt before the base class loads its fields, because the effect values come
    // from whichever entry is selected by then. If the selected entry has gone, the id passed is 0
    // and the first line is taken.
    if (!save) {
        // The play list may have changed elsewhere (the property grid): the lines follow it.
        RefreshFileList(SelectedEntry() ? SelectedEntry()->m_nEntryId : 0);
    }
    // Name, rectangle, the selected entry's effect values and border, then the preview.
    CLedObjPropertyBaseDlg::ExchangeObject(save);
}

// Reading and writing differ in reach: the value shown comes from the selected entry, while a
// change goes to the whole of EffectTargets. Both are worked out at the moment of the call, so one
// binding serves whatever line is selected later.
FieldValue<int> CLedObjPropertPic::EntryValue(int CLedFileItem::*member)
{
    // The controls edit the selected entry; with none they edit nothing.
    return {[this, member]() -> std::optional<int> {
                if (const CLedFileItem* entry = SelectedEntry())
                    return entry->*member;
                return std::nullopt;
            },
            [this, member](const int& value) {
                for (CLedFileItem* entry : EffectTargets())
                    entry->*member = value;
            }};
}

// ---- Controls

void CLedObjPropertPic::BuildControls(QWidget* body)
{
    BeginControls();
    auto* outer = new QVBoxLayout(body);
    outer->addWidget(BuildAreaGroup(body));

    auto* files = new QGroupBox(body);
    SetTextId(files, TextId::kFileList);
    auto* filesLayout = new QVBoxLayout(files);
    m_listFiles = new QListWidget(files);
    m_listFiles->setObjectName(QStringLiteral("fileList"));
    m_listFiles->setMinimumHeight(90);
    filesLayout->addWidget(m_listFiles);
    m_labelProblem = new QLabel(files);
    m_labelProblem->setObjectName(QStringLiteral("fileProblem"));
    m_labelProblem->setWordWrap(true);
    m_labelProblem->setStyleSheet(QStringLiteral("color: red;"));
    m_labelProblem->hide();
    filesLayout->addWidget(m_labelProblem);
    auto* buttons = new QGridLayout;
    // Captures by reference, which holds only because it is called within this function; the
    // object names let a button be found with findChild.
    auto button = [&](const char* name, int textId, const char* icon, int row, int column) {
        auto* b = new QToolButton(files);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        SetTextId(b, textId);
        buttons->addWidget(b, row, column);
        return b;
    };
    QToolButton* addPicture = button("addPicture", TextId::kPicPagePicture, "image-x-generic", 0, 0);
    QToolButton* addRichText =
        button("addRichText", TextId::kPicPageRichText, "accessories-text-editor", 0, 1);
    QToolButton* addTable = button("addTable", TextId::kPicPageTable, "x-office-spreadsheet", 0, 2);
    m_btnDelete = button("deleteFile", TextId::kPicPageDelete, "list-remove", 1, 0);
    m_btnUp = button("moveUp", TextId::kPicPageMoveUp, "go-up", 1, 1);
    m_btnDown = button("moveDown", TextId::kPicPageMoveDown, "go-down", 1, 2);
    filesLayout->addLayout(buttons);
    outer->addWidget(files);

    // The effect group edits the selected entry (and those below it with the check).
    auto* effects = new QGroupBox(body);
    SetTextId(effects, TextId::kTextEffects);
    auto* grid = new QGridLayout(effects);
    auto label = [&](int textId, int row, int column) {
        auto* l = new QLabel(effects);
        SetTextId(l, textId);
        grid->addWidget(l, row, column);
    };
    auto* applyFollowing = new QCheckBox(effects);
    applyFollowing->setObjectName(QStringLiteral("applyFollowing"));
    SetTextId(applyFollowing, TextId::kPicPageApplyFollowing);
    grid->addWidget(applyFollowing, 0, 0, 1, 3);
    label(TextId::kDisplayMode, 1, 0);
    m_comboEffect = new QComboBox(effects);
    m_comboEffect->setObjectName(QStringLiteral("effect"));
    grid->addWidget(m_comboEffect, 1, 1, 1, 2);
    label(TextId::kRunSpeed, 2, 0);
    m_comboSpeed = new QComboBox(effects);
    m_comboSpeed->setObjectName(QStringLiteral("speed"));
    FillSpeedList(m_comboSpeed, CAreaChoices::kEffectSpeedFirst);
    grid->addWidget(m_comboSpeed, 2, 1, 1, 2);
    label(TextId::kStayTime, 3, 0);
    m_editStay = new QLineEdit(effects);
    m_editStay->setObjectName(QStringLiteral("stay"));
    // Five digits may be typed so that the binder, not the validator, deals with values that are
    // too large: 300 is accepted here and becomes 255 when stored.
    m_editStay->setValidator(new QIntValidator(0, 99999, m_editStay));
    grid->addWidget(m_editStay, 3, 1);
    label(TextId::kPageSecondsUnit, 3, 2);
    grid->setColumnStretch(1, 1);
    outer->addWidget(effects);

    outer->addWidget(BuildBorderGroup(body));
    outer->addStretch(1);

    // The play reads each entry's settings as it comes to it: no frame changes.
    auto later = [this] { ShowSelectedLater(); };
    // The check belongs to the area, not to an entry, and its getter gives null without a picture
    // area. ApplyToFollowing comes before `later`, so the values are already copied when the
    // preview is shown again.
    Binder()
        .Check(applyFollowing,
               FieldMember([this] { return m_pPic ? &m_pPic->m_bApplyToFollowing : nullptr; }))
        .Then([this] { ApplyToFollowing(); })
        .Then(later)
        .Tag(After::Values);
    Binder().Combo(m_comboEffect, EntryValue(&CLedFileItem::m_nEffect)).Then(later).Tag(After::Values);
    // Speeds are stored from 0 and shown from 1, so a stored 4 reads "5". Widening to 64 bits
    // first keeps the addition from overflowing for the largest int a file might hold.
    Binder()
        .Combo(m_comboSpeed, EntryValue(&CLedFileItem::m_nSpeed),
               {[](const int& speed) { return QString::number(qint64(speed) + 1); }})
        .Then(later)
        .Tag(After::Values);
    // More than 255 seconds is held at 255, in the entries and in the edit; empty is 0.
    Binder()
        .Int(m_editStay, EntryValue(&CLedFileItem::m_nStayTime), 0, kMaxStayTime,
             CFieldBinder::OutOfRange::Hold)
        .Then(later)
        .Tag(After::Values);

    // Also emitted for keyboard moves and for setCurrentRow; code that rebuilds the lines blocks
    // it and calls OnFileSelChange itself.
    connect(m_listFiles, &QListWidget::currentRowChanged, this, [this] { OnFileSelChange(); });
    connect(m_listFiles, &QListWidget::itemDoubleClicked, this, [this] { EditSelectedFile(); });
    connect(addPicture, &QToolButton::clicked, this, [this] { OnAddPicture(); });
    connect(addRichText, &QToolButton::clicked, this, [this] { OnAddRichText(); });
    connect(addTable, &QToolButton::clicked, this, [this] { OnAddTable(); });
    connect(m_btnDelete, &QToolButton::clicked, this, [this] { OnDeleteFile(); });
    connect(m_btnUp, &QToolButton::clicked, this, [this] { OnMoveFileUp(); });
    connect(m_btnDown, &QToolButton::clicked, this, [this] { OnMoveFileDown(); });
}

// ---- The list

CLedFileItem* CLedObjPropertPic::EntryById(quint64 id) const
{
    // Id 0 stands for "no entry" throughout this page. An id whose entry has been deleted gives
    // null, which is why code that waits for an editor keeps the id and not the pointer.
    if (!m_pPic || id == 0)
        return nullptr;
    for (CLedFileItem* entry : m_pPic->m_fileList.m_items)
        if (entry->m_nEntryId == id)
            return entry;
    return nullptr;
}

QList<quint64> CLedObjPropertPic::LineIds() const
{
    // An index in this result is a row of the list, so it runs in the opposite direction to
    // m_items.
    QList<quint64> ids;
    if (m_listFiles)
        for (int row = 0; row < m_listFiles->count(); ++row)
            ids.append(m_listFiles->item(row)->data(kEntryIdRole).toULongLong());
    return ids;
}

CLedFileItem* CLedObjPropertPic::SelectedEntry() const
{
    if (!m_listFiles)
        return nullptr;
    const QListWidgetItem* line = m_listFiles->currentItem();
    // Null is possible even with a current line, when its entry has left the play list and the
    // lines have not been rebuilt yet.
    return line ? EntryById(line->data(kEntryIdRole).toULongLong()) : nullptr;
}

void CLedObjPropertPic::SelectEntry(const CLedFileItem* entry)
{
    if (!m_listFiles || !entry)
        return;
    // indexOf gives -1 for an entry that has no line, and then nothing is selected. Setting the
    // current row to the one already current emits no signal, so in that case OnFileSelChange is
    // called directly to refresh the controls and the preview.
    const int row = int(LineIds().indexOf(entry->m_nEntryId));
    if (row >= 0 && row != m_listFiles->currentRow())
        m_listFiles->setCurrentRow(row); // OnFileSelChange follows
    else if (row >= 0)
        OnFileSelChange();
}

void CLedObjPropertPic::RefreshFileList(quint64 keepId)
{
    if (!m_listFiles)
        return;
    {
        // Clearing, filling and selecting would each emit currentRowChanged on a half-built list;
        // the blocker's scope ends before the one explicit OnFileSelChange below.
        const QSignalBlocker quiet(m_listFiles);
        m_listFiles->clear();
        if (m_pPic) {
            // The oldest entry (the tail) is the first line.
            const auto& items = m_pPic->m_fileList.m_items;
            // New entries sit at the head of m_items, so walking it backwards puts the oldest on
            // top: items C, B, A appear as A, B, C.
            for (auto it = items.rbegin(); it != items.rend(); ++it) {
                auto* line = new QListWidgetItem((*it)->m_strName, m_listFiles);
                line->setData(kEntryIdRole, QVariant::fromValue<qulonglong>((*it)->m_nEntryId));
                line->setToolTip((*it)->m_strPath);
            }
        }
        // Stays -1 when no id was given or its entry is gone, and row 0 is selected instead.
        const int keep = keepId ? int(LineIds().indexOf(keepId)) : -1;
        if (m_listFiles->count() > 0)
            m_listFiles->setCurrentRow(keep >= 0 ? keep : 0);
    }
    OnFileSelChange();
}

void CLedObjPropertPic::OnFileSelChange()
{
    if (!m_pPic)
        return;
    CLedFileItem* entry = SelectedEntry();
    // A null entry is passed on as well, so the preview does not keep showing an entry that is no
    // longer selected.
    if (m_pPic->m_pPreviewWnd)
        m_pPic->m_pPreviewWnd->SetCurrentFile(entry);
    // Only these three controls depend on the selected entry, so they are loaded one by one and
    // the rest of the page is left alone. Without an entry their getter yields no value.
    for (QWidget* control : {static_cast<QWidget*>(m_comboEffect), static_cast<QWidget*>(m_comboSpeed),
                             static_cast<QWidget*>(m_editStay)})
        Binder().Load(control);
    const bool selected = entry != nullptr;
    // Up and down stay enabled on the first and last line too; MoveSelected ignores a step past
    // either end.
    for (QWidget* w : {static_cast<QWidget*>(m_btnDelete), static_cast<QWidget*>(m_btnUp),
                       static_cast<QWidget*>(m_btnDown)})
        if (w)
            w->setEnabled(selected);
    ShowFileProblems();
}

void CLedObjPropertPic::ShowFileProblems()
{
    if (!m_listFiles || !m_labelProblem)
        return;
    // The error of each entry's last rendering (a file missing, unreadable or no picture).
    for (int row = 0; row < m_listFiles->count(); ++row) {
        QListWidgetItem* line = m_listFiles->item(row);
        // May be null for a line whose entry has gone; such a line gets no icon and an empty
        // tooltip.
        const CLedFileItem* entry = EntryById(line->data(kEntryIdRole).toULongLong());
        const bool bad = entry && !entry->m_strRenderError.isEmpty();
        line->setIcon(bad ? QIcon::fromTheme(QStringLiteral("dialog-warning")) : QIcon());
        line->setToolTip(bad ? entry->m_strPath + QLatin1Char('\n') + entry->m_strRenderError
                             : (entry ? entry->m_strPath : QString()));
    }
    const CLedFileItem* entry = SelectedEntry();
    const bool bad = entry && !entry->m_strRenderError.isEmpty();
    // The label names the entry, or its path when the name is empty; the error text itself goes
    // into the tooltip.
    m_labelProblem->setText(
        bad ? FormatText(LoadStr(TextId::kPicFileUnreadable),
                         {entry->m_strName.isEmpty() ? entry->m_strPath : entry->m_strName})
            : QString());
    m_labelProblem->setToolTip(bad ? entry->m_strRenderError : QString());
    m_labelProblem->setVisible(bad);
}

CLedFileItem* CLedObjPropertPic::AddFileToList(const QString& path, int vAlign)
{
    if (!m_pPic)
        return nullptr;
    // AddFileItem stops the area's play while the list changes and marks the document modified.
    return m_pPic->AddFileItem(path, nullptr, vAlign);
}

// Common end of the actions that alter the list. The lines are rebuilt before Notify, so whoever
// reacts finds the new selection in place, and the deferred refresh comes last. An id of 0 selects
// the first line.
void CLedObjPropertPic::ListChanged(quint64 selectId)
{
    MarkDocumentModified();
    RefreshFileList(selectId);
    Notify(ObjectChange::Values);
    ShowSelectedLater();
}

void CLedObjPropertPic::ShowSelectedLater()
{
    // The property grid fills itself again after a change and shows the first entry as it does:
    // the selected line's entry shows again once it has.
    QTimer::singleShot(0, this, [this] {
        // Looked up when the timer fires and not captured, because the entry may have been deleted
        // or another area set in between. The page is the timer's context object, so the call is
        // dropped if the page is destroyed first.
        CLedFileItem* entry = SelectedEntry();
        if (entry && m_pPic && m_pPic->m_pPreviewWnd)
            m_pPic->m_pPreviewWnd->SetCurrentFile(entry);
        ShowFileProblems(); // the entries were rendered again
    });
}

// With row 2 of 5 selected this gives rows 2, 3 and 4 when the check is on, and row 2 alone when
// it is off. Without a selection it is empty, so edits write nowhere.
QList<CLedFileItem*> CLedObjPropertPic::EffectTargets() const
{
    QList<CLedFileItem*> targets;
    const QList<quint64> ids = LineIds();
    const int row = m_listFiles ? m_listFiles->currentRow() : -1;
    if (row < 0 || row >= ids.size())
        return targets;
    const int last = m_pPic && m_pPic->m_bApplyToFollowing ? int(ids.size()) - 1 : row;
    for (int r = row; r <= last; ++r)
        if (CLedFileItem* entry = EntryById(ids[r]))
            targets.append(entry);
    return targets;
}

// ---- Effects

void CLedObjPropertPic::ApplyToFollowing()
{
    // Does nothing when the check is off, so clearing it leaves the values copied earlier in the
    // entries.
    const CLedFileItem* selected = SelectedEntry();
    if (!m_pPic || !m_pPic->m_bApplyToFollowing || !selected)
        return;
    // Read before the loop because the selected entry is itself among the targets; it just gets
    // its own values back.
    const int effect = selected->m_nEffect;
    const int speed = selected->m_nSpeed;
    const int stay = selected->m_nStayTime;
    for (CLedFileItem* entry : EffectTargets()) {
        entry->m_nEffect = effect;
        entry->m_nSpeed = speed;
        entry->m_nStayTime = stay;
    }
}

// ---- Adding

void CLedObjPropertPic::OnAddPicture()
{
    if (!m_pPic)
        return;
    // Cancelling gives an empty list, so neither loop nor ListChanged runs.
    const QStringList paths = Messages::ChooseToOpen(
        this, QString(), DialogFilter(LoadStr(TextId::kContentFilter)), DocumentDir(), true);
    CLedFileItem* last = nullptr;
    for (const QString& path : paths)
        if (CLedFileItem* entry = AddFileToList(path))
            last = entry;
    // Called once after all files are in, so the lines are rebuilt and the others notified a
    // single time, with the last file added selected.
    if (last)
        ListChanged(last->m_nEntryId);
}

void CLedObjPropertPic::OnAddRichText()
{
    if (!m_pPic || !m_pFactory)
        return;
    // The editor makes the file on its first save: cancelled unsaved, it adds nothing.
    QString path = CLedFileManageList::MakeNewFileName(CONTENT_RICHTEXT, m_pPic->GetScreen());
    int vAlign = 0;
    LedDialogRequest request;
    request.parent = this;
    request.area = m_pPic;
    request.filePath = &path;
    request.formatSize = QSize(m_pPic->m_nWidth, m_pPic->m_nHeight);
    request.textVAlign = &vAlign;
    request.hasEditorPos = EditorPos(true, &request.editorPos);
    int result = CLedDialogFactory::kNotAvailable;
    {
        // The scope ends before the entry is added: the Edit covers only the run of the editor,
        // and AddFileItem makes its own arrangements for the play.
        const CPlayListArea::Edit edit(*m_pPic);
        result = m_pFactory->Open(LedDialogKind::RichTextEditor, request);
    }
    // The area may have been destroyed while the editor was open, in which case ObjectDestroyed
    // has cleared m_pPic. The path was handed over by pointer, so it is tested as the editor left
    // it.
    if (!m_pPic || result == CLedDialogFactory::kNotAvailable || path.isEmpty() || !QFileInfo::exists(path))
        return;
    if (CLedFileItem* entry = AddFileToList(path, vAlign))
        ListChanged(entry->m_nEntryId);
}

void CLedObjPropertPic::OnAddTable()
{
    if (!m_pPic || !m_pFactory)
        return;
    // An empty path: the editor names a new table with the first free number, and the table
    // joins the play list on its first save (OnTableSaved).
    QString path;
    LedDialogRequest request;
    request.parent = this;
    request.area = m_pPic;
    request.filePath = &path;
    // The callback can run after the page is gone or shows another area: the QPointer covers the
    // first case and the comparison with `pic` the second. `pic` is compared and not dereferenced.
    QPointer<CLedObjPropertPic> self(this);
    CLedPicObj* pic = m_pPic;
    request.onSaved = [self, pic](const QString& saved) {
        if (self && self->m_pPic == pic)
            self->OnTableSaved(saved);
    };
    request.callerKeepsPlayList = true; // the table joins once, through OnTableSaved
    // Held while the editor runs; OnTableSaved opens another Edit on the same area for each save,
    // so the two nest.
    const CPlayListArea::Edit edit(*m_pPic);
    m_pFactory->Open(LedDialogKind::TableEditor, request);
}

void CLedObjPropertPic::OnTableSaved(const QString& path)
{
    if (!m_pPic || path.isEmpty() || !QFileInfo::exists(path))
        return;
    // The first match is kept for the selection. m_items starts with the newest entry, so if
    // several entries show this table, the lowest of their lines is selected.
    CLedFileItem* shown = nullptr;
    {
        const CPlayListArea::Edit edit(*m_pPic);
        // Only table entries of that file: an entry of another kind is never made to show it.
        for (CLedFileItem* entry : m_pPic->m_fileList.m_items) {
            if (entry->m_nFileType == CONTENT_TABLE && SamePath(entry->m_strPath, path)) {
                entry->SetFile(path); // renders the saved table again
                if (!shown)
                    shown = entry;
            }
        }
    }
    // Reached on the first save of a new table; once the file has its table entry, later saves
    // find it in the loop above and add no second one.
    if (!shown)
        shown = AddFileToList(path);
    if (shown)
        ListChanged(shown->m_nEntryId);
}

// ---- Editing

void CLedObjPropertPic::EditContent()
{
    // Without a picture area this falls through to EditSelectedFile, which returns at once.
    if (m_pPic && m_pPic->m_fileList.IsEmpty())
        OnAddPicture();
    else
        EditSelectedFile();
}

void CLedObjPropertPic::EditSelectedFile()
{
    CLedFileItem* entry = SelectedEntry();
    if (!m_pPic || !entry)
        return;
    // Id, area and path are copied now because the entry pointer may dangle once a dialog has run;
    // afterwards the entry is found again by its id.
    const quint64 id = entry->m_nEntryId;
    CLedPicObj* pic = m_pPic;
    QString path = entry->m_strPath;
    bool changed = false;
    switch (entry->m_nFileType) {
    case CONTENT_PICTURE: {
        const QStringList chosen = Messages::ChooseToOpen(
            this, LoadStr(TextId::kModify), DialogFilter(QString::fromUtf8(CPlayListArea::kPictureFilter)),
            DocumentDir());
        if (chosen.isEmpty())
            break;
        // Opened only after a file was chosen, so the play goes on while the dialog is up and a
        // cancel does not disturb it.
        const CPlayListArea::Edit edit(*pic);
        entry->SetFile(chosen.front());
        changed = true;
        break;
    }
    case CONTENT_RICHTEXT: {
        if (!m_pFactory)
            return;
        // The editor works on a copy, so the entry's own value can be compared with it afterwards
        // to see whether the alignment changed.
        int vAlign = entry->m_nVAlign;
        LedDialogRequest request;
        request.parent = this;
        request.area = pic;
        request.filePath = &path;
        request.formatSize = QSize(pic->m_nWidth, pic->m_nHeight);
        request.textVAlign = &vAlign;
        request.hasEditorPos = EditorPos(false, &request.editorPos);
        const CPlayListArea::Edit edit(*pic);
        const int result = m_pFactory->Open(LedDialogKind::RichTextEditor, request);
        // The entry may have gone while the editor ran.
        entry = m_pPic == pic ? EntryById(id) : nullptr;
        if (!entry || result == CLedDialogFactory::kNotAvailable)
            return;
        if (entry->m_nVAlign != vAlign) {
            entry->m_nVAlign = vAlign;
            changed = true;
        }
        // Whether the editor saved is not asked: if the file exists it is rendered again and
        // counts as changed.
        if (QFileInfo::exists(path)) {
            entry->SetFile(path); // renders the edited text again
            changed = true;
        }
        break;
    }
    case CONTENT_TABLE: {
        if (!m_pFactory)
            return;
        LedDialogRequest request;
        request.parent = this;
        request.area = pic;
        request.filePath = &path;
        // Same guard as in OnAddTable; saves made while the editor is open reach OnTableSaved,
        // which does its own refresh.
        QPointer<CLedObjPropertPic> self(this);
        request.onSaved = [self, pic](const QString& saved) {
            if (self && self->m_pPic == pic)
                self->OnTableSaved(saved);
        };
        const CPlayListArea::Edit edit(*pic);
        m_pFactory->Open(LedDialogKind::TableEditor, request);
        entry = m_pPic == pic ? EntryById(id) : nullptr;
        if (!entry)
            return;
        // Each save rendered the table again; a table saved under another name is shown now.
        if (QFileInfo::exists(path) && !SamePath(entry->m_strPath, path)) {
            entry->SetFile(path);
            changed = true;
        }
        break;
    }
    default: return; // GIF and animated text are edited on the animation page
    }
    // Another area may have been set, or this one destroyed, while a dialog was open; the id then
    // means nothing for the current list.
    if (m_pPic != pic)
        return;
    if (changed)
        ListChanged(id);
    else
        SelectEntry(EntryById(id)); // the preview shows the entry
}

// ---- Deleting and moving

void CLedObjPropertPic::OnDeleteFile()
{
    CLedFileItem* entry = SelectedEntry();
    if (!m_pPic || !entry)
        return;
    // Taken before the deletion, while the neighbours can still be found. With ids 7, 8, 9,
    // deleting 8 selects 9, deleting 9 selects 8, and deleting the only entry gives 0.
    const QList<quint64> ids = LineIds();
    const int row = int(ids.indexOf(entry->m_nEntryId));
    // The same line index is selected afterwards, or the line before when the last went.
    const quint64 next = row + 1 < ids.size() ? ids[row + 1] : (row > 0 ? ids[row - 1] : 0);
    {
        const CPlayListArea::Edit edit(*m_pPic);
        // The preview must let go of the entry before DeleteItem, or it would be left pointing at
        // a deleted object.
        if (m_pPic->m_pPreviewWnd)
            m_pPic->m_pPreviewWnd->SetCurrentFile(nullptr);
        m_pPic->m_fileList.DeleteItem(entry);
    }
    ListChanged(next);
}

// Steps count lines as displayed, -1 being up. The neighbour is found through the line ids, so the
// reversed order of m_items needs no index arithmetic here.
void CLedObjPropertPic::MoveSelected(int step)
{
    CLedFileItem* entry = SelectedEntry();
    if (!m_pPic || !entry)
        return;
    const QList<quint64> ids = LineIds();
    const int row = int(ids.indexOf(entry->m_nEntryId));
    const int other = row + step;
    // Row 0 with step -1 gives -1, and the last row with step 1 gives the number of lines; both
    // end here without touching the play or the modified state.
    if (row < 0 || other < 0 || other >= ids.size())
        return;
    CLedFileItem* neighbour = EntryById(ids[other]);
    if (!neighbour)
        return;
    {
        const CPlayListArea::Edit edit(*m_pPic);
        m_pPic->m_fileList.SwapItems(entry, neighbour);
    }
    // The swap moves the entry but not its id, so selecting by id makes the highlight follow it to
    // its new line and repeated clicks keep moving the same entry.
    ListChanged(entry->m_nEntryId);
}

void CLedObjPropertPic::OnMoveFileUp()
{
    MoveSelected(-1);
}

void CLedObjPropertPic::OnMoveFileDown()
{
    MoveSelected(1);
}
