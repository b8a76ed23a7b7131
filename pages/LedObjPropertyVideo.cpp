/*
 * Edits the play list of an animation area through a list widget whose rows carry entry ids.
 * SelectedEntry turns the current row back into a live entry, and the bound effect, speed and stay
 * fields read and write through it. A command that changes the list updates the entries and the
 * rows, selects a row through SelectRow, which runs OnFileSelChange to refresh the fields, frame
 * figures and preview, and ends with ChangeDone. Dialogs and editors may outlast an entry or the
 * area, so code that runs after them looks things up again instead of keeping pointers.
 */
#include "pages/LedObjPropertyVideo.h"

#include "carddata/CardModel.h"
#include "forms/FileDialogs.h"
#include "forms/LedDialogFactory.h"
#include "forms/LedWidgetText.h"
#include "model/AreaPreviewWindow.h"
#include "model/DocumentModified.h"
#include "model/LedAviFileObj.h"
#include "model/LedFileItem.h"
#include "model/LedScreenObj.h"
#include "model/LedVideoObj.h"
#include "model/ModelGlobals.h"
#include "model/PlayListArea.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The page's speed list: "1(最快)", "2" ... "50", "51(最慢)".
constexpr int kPageSpeedCount = 51;
constexpr int kStayMax = 255;
// Holds the entry id of a row as a quint64. Code that creates a row must set it, or the row
// resolves to no entry.
constexpr int kIdRole = Qt::UserRole;

// Hands out a reference to one function-local static, so a replaced chooser applies to all pages
// at once. Callers expect an empty list when nothing was chosen.
CLedObjPropertyVideo::FilesChooser& ChooserHook()
{
    static CLedObjPropertyVideo::FilesChooser chooser = [](QWidget* parent, const QString& filter,
                                                           bool multiple) {
        if (multiple)
            return FileDialogs::OpenFileNames(parent, QString(), DocumentDir(), filter);
        // An empty name must become an empty list. A list holding one empty string would pass the
        // isEmpty() tests of the callers.
        const QString one = FileDialogs::OpenFileName(parent, QString(), DocumentDir(), filter);
        return one.isEmpty() ? QStringList() : QStringList{one};
    };
    return chooser;
}

QString AnimationFilter()
{
    // In Qt's filter form the last parentheses hold the patterns, separated by spaces; the part
    // before them is display text.
    return QStringLiteral("(*.gif;*.qvf) (*.gif *.qvf)");
}

} // namespace

CLedObjPropertyVideo::CLedObjPropertyVideo(QWidget* parent) : CLedObjPropertyBaseDlg(parent)
{}

void CLedObjPropertyVideo::SetFilesChooser(FilesChooser chooser)
{
    // An empty function is accepted here: the callers test the hook first and treat an empty one
    // as no files chosen.
    ChooserHook() = std::move(chooser);
}

void CLedObjPropertyVideo::SetObject(CObjHolder* object)
{
    // Set before the base class runs, so that a control loaded from there already reads the new
    // area. Null or an object of another type leaves m_pVideo null, and the page then shows an
    // empty list.
    m_pVideo = dynamic_cast<CLedVideoObj*>(object);
    CLedObjPropertyBaseDlg::SetObject(object);
    // No id to keep: the first row becomes current.
    RefreshFileList(0);
}

void CLedObjPropertyVideo::ObjectDestroyed(CObjHolder* object)
{
    // Compared before the base call, which may change m_pObject. The object is being destroyed, so
    // it is compared by address and not used.
    if (object == m_pObject)
        m_pVideo = nullptr;
    CLedObjPropertyBaseDlg::ObjectDestroyed(object);
}

// One bit per pixel gives width * height / 8 bytes for a plane, and m is the number of planes. Ten
// frames of 128 x 64 with colour type 1 are 10 * 1024 * 2 / 1024, shown as "10 ( 20K )". Divisions
// round down, so one 64 x 32 frame of colour type 0 (256 bytes) shows 0K. The 64-bit factors keep
// large areas from overflowing int.
QString CLedObjPropertyVideo::FrameFigure(int frames, int width, int height, int cardModel, int colorType)
{
    const qint64 m = (cardModel == 12 || cardModel == 13) ? 2 : qint64(colorType) + 1;
    const qint64 k = qint64(frames) * ((qint64(width) * height) / 8) * m / 1024;
    return QStringLiteral("%1 ( %2K )").arg(frames).arg(k);
}

// The widgets are made first, then bound, then connected, since the bindings and connections need
// the widget pointers.
void CLedObjPropertyVideo::BuildControls(QWidget* body)
{
    BeginControls();
    auto* outer = new QVBoxLayout(body);
    outer->addWidget(BuildAreaGroup(body));

    auto* files = new QGroupBox(body);
    SetTextId(files, TextId::kAviFileListGroup);
    auto* filesLayout = new QHBoxLayout(files);
    m_listFiles = new QListWidget(files);
    m_listFiles->setObjectName(QStringLiteral("fileList"));
    m_listFiles->setMinimumHeight(110);
    filesLayout->addWidget(m_listFiles, 1);
    auto* buttons = new QVBoxLayout;
    // Appends below the buttons made before, so the order of the calls is the order on the page.
    auto button = [&](const char* name, int textId, const char* icon) {
        auto* b = new QPushButton(files);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
        SetTextId(b, textId);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* open = button("open", TextId::kOpen, "document-open");
    QPushButton* create = button("newAnimation", TextId::kAviNewAnimation, "document-new");
    SetToolTipId(create, TextId::kAviNewAnimationTip);
    QPushButton* remove = button("delete", TextId::kAviDelete, "edit-delete");
    QPushButton* up = button("moveUp", TextId::kAviMoveUp, "go-up");
    QPushButton* down = button("moveDown", TextId::kAviMoveDown, "go-down");
    buttons->addStretch(1);
    filesLayout->addLayout(buttons);
    outer->addWidget(files);

    auto* props = new QGroupBox(body);
    SetTextId(props, TextId::kAviProperties);
    auto* grid = new QGridLayout(props);
    auto label = [&](int textId, int row, int column) {
        auto* l = new QLabel(props);
        SetTextId(l, textId);
        grid->addWidget(l, row, column);
        return l;
    };
    // The effect list is kept (entries carry an effect) but not shown.
    auto* effectLabel = label(TextId::kDisplayMode, 0, 0);
    m_comboEffect = new QComboBox(props);
    m_comboEffect->setObjectName(QStringLiteral("effect"));
    grid->addWidget(m_comboEffect, 0, 1, 1, 2);
    effectLabel->hide();
    m_comboEffect->hide();
    label(TextId::kRunSpeed, 1, 0);
    m_comboSpeed = new QComboBox(props);
    m_comboSpeed->setObjectName(QStringLiteral("speed"));
    // The item data is the stored speed, counted from 0, while the text counts from 1: stored 4
    // reads "5", and stored 0 and 50 get the fastest and slowest texts.
    for (int i = 0; i < kPageSpeedCount; ++i) {
        QString text = QString::number(i + 1);
        if (i == 0)
            text = LoadStr(TextId::kSpeedFastest);
        else if (i == kPageSpeedCount - 1)
            text = LoadStr(TextId::kSpeedSlowest51);
        m_comboSpeed->addItem(text, i);
    }
    grid->addWidget(m_comboSpeed, 1, 1, 1, 2);
    label(TextId::kStayTime, 2, 0);
    m_editStay = new QLineEdit(props);
    m_editStay->setObjectName(QStringLiteral("stay"));
    grid->addWidget(m_editStay, 2, 1);
    label(TextId::kPageSecondsUnit, 2, 2);
    label(TextId::kTotalFrames, 3, 0);
    m_labelTotal = new QLabel(props);
    m_labelTotal->setObjectName(QStringLiteral("totalFrames"));
    grid->addWidget(m_labelTotal, 3, 1, 1, 2);
    label(TextId::kValidFrames, 4, 0);
    m_labelUsed = new QLabel(props);
    m_labelUsed->setObjectName(QStringLiteral("usedFrames"));
    grid->addWidget(m_labelUsed, 4, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    outer->addWidget(props);

    outer->addWidget(BuildBorderGroup(body));
    outer->addStretch(1);

    // The controls edit the selected entry; without one they show the area's own speed and stay
    // time and change nothing.
    auto selected = [this] { return SelectedEntry() != nullptr; };
    // The lambda looks the entry up whenever it is called, so no pointer to an entry that may be
    // deleted is captured here. Without a selection it returns null.
    Binder()
        .Combo(m_comboEffect, FieldMember([this] {
                   CLedFileItem* entry = SelectedEntry();
                   return entry ? &entry->m_nEffect : nullptr;
               }))
        .Tag(After::Preview);
    // A stored speed the list lacks (51 to 63, from the grid's longer list) is shown and kept; a
    // changed speed goes into an animated text's file too.
    Binder()
        .Combo(m_comboSpeed,
               FieldValue<int>{[this]() -> std::optional<int> {
                                   // The value comes from the entry, else from the area, else
                                   // there is none. A speed missing from the list gets its text
                                   // from the last lambda below: 55 reads "56".
                                   if (const CLedFileItem* entry = SelectedEntry())
                                       return entry->m_nSpeed;
                                   if (m_pVideo)
                                       return m_pVideo->m_nAnimSpeed;
                                   return std::nullopt;
                               },
                               [this](const int& speed) {
                                   if (CLedFileItem* entry = SelectedEntry()) {
                                       entry->m_nSpeed = speed;
                                       WriteSpeedToFile(entry, speed);
                                   }
                               }},
               {[](const int& speed) { return QString::number(qint64(speed) + 1); }})
        .WritesWhen(selected)
        .Tag(After::Preview);
    // The stay time is held in 0-255 instead of being refused.
    Binder()
        .Int(m_editStay,
             FieldValue<int>{[this]() -> std::optional<int> {
                                 if (const CLedFileItem* entry = SelectedEntry())
                                     return entry->m_nStayTime;
                                 if (m_pVideo)
                                     return m_pVideo->m_nAnimStay;
                                 return std::nullopt;
                             },
                             [this](const int& stay) {
                                 if (CLedFileItem* entry = SelectedEntry())
                                     entry->m_nStayTime = stay;
                             }},
             0, kStayMax, CFieldBinder::OutOfRange::Hold)
        .WritesWhen(selected)
        .Tag(After::Preview);

    connect(open, &QPushButton::clicked, this, [this] { OnOpenAnimation(); });
    connect(create, &QPushButton::clicked, this, [this] { OnNewAnimation(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDeleteFile(); });
    connect(up, &QPushButton::clicked, this, [this] { OnMoveFileUp(); });
    connect(down, &QPushButton::clicked, this, [this] { OnMoveFileDown(); });
    // Changes made by code would fire this signal too. RefreshFileList, SelectRow and OnDeleteFile
    // therefore block the list's signals, and the refresh runs once, from SelectRow.
    connect(m_listFiles, &QListWidget::currentRowChanged, this, [this] { OnFileSelChange(); });
    connect(m_listFiles, &QListWidget::itemDoubleClicked, this, [this] { EditSelectedFile(); });
}

// ---- The list

CLedFileItem* CLedObjPropertyVideo::EntryById(quint64 id) const
{
    // Id 0 means no entry. It is also what toULongLong() yields for a row without data.
    if (!m_pVideo || id == 0)
        return nullptr;
    for (CLedFileItem* item : m_pVideo->m_fileList.m_items)
        if (item->m_nEntryId == id)
            return item;
    return nullptr;
}

CLedFileItem* CLedObjPropertyVideo::SelectedEntry() const
{
    // The list pointer is a QPointer, so it is null before BuildControls and again once the widget
    // is gone. A row whose entry has left the play list gives null here instead of a stale
    // pointer.
    if (!m_listFiles)
        return nullptr;
    const QListWidgetItem* row = m_listFiles->currentItem();
    return row ? EntryById(row->data(kIdRole).toULongLong()) : nullptr;
}

// Rebuilds the rows from the play list and then selects the row of keepId. The entries themselves
// are not touched.
void CLedObjPropertyVideo::RefreshFileList(quint64 keepId)
{
    if (!m_listFiles)
        return;
    {
        // Without the block, clear() could report a row change while the list is half built.
        const QSignalBlocker quiet(m_listFiles);
        m_listFiles->clear();
        if (m_pVideo) {
            // Oldest first: the play list from its tail.
            const auto& items = m_pVideo->m_fileList.m_items;
            for (auto it = items.rbegin(); it != items.rend(); ++it) {
                auto* row = new QListWidgetItem((*it)->m_strName, m_listFiles);
                row->setData(kIdRole, QVariant::fromValue((*it)->m_nEntryId));
                row->setToolTip((*it)->m_strPath);
            }
        }
    }
    // Row 0 stays the choice when keepId is 0 or no longer in the list. An empty list gives -1,
    // which means no current row.
    int row = 0;
    for (int i = 0; i < m_listFiles->count(); ++i)
        if (keepId && m_listFiles->item(i)->data(kIdRole).toULongLong() == keepId)
            row = i;
    SelectRow(m_listFiles->count() ? row : -1);
}

// Refreshes the page even when the row number stays the same. After a delete or a rebuild the same
// number can stand for another entry, and Qt would not signal that.
void CLedObjPropertyVideo::SelectRow(int row)
{
    if (!m_listFiles)
        return;
    {
        const QSignalBlocker quiet(m_listFiles);
        m_listFiles->setCurrentRow(row);
    }
    OnFileSelChange();
}

// Adds the entry to the area and one row at the bottom, without selecting it. The caller selects a
// row afterwards, which lets several files be added with a single refresh.
void CLedObjPropertyVideo::AddFileToList(const QString& path)
{
    if (!m_pVideo)
        return;
    QString name;
    // The text for the new row comes back through name. When no entry was made, no row is added
    // either, so rows and entries stay in step.
    CLedFileItem* entry = m_pVideo->AddFileItem(path, &name, 0);
    if (!entry || !m_listFiles)
        return;
    // Constructing the item with the list as parent appends it and gives the list ownership.
    auto* row = new QListWidgetItem(name, m_listFiles);
    row->setData(kIdRole, QVariant::fromValue(entry->m_nEntryId));
    row->setToolTip(path);
}

void CLedObjPropertyVideo::ShowEntryValues()
{
    // The casts give the three different control types one element type, which the braced list
    // needs.
    for (QWidget* control : {static_cast<QWidget*>(m_comboEffect), static_cast<QWidget*>(m_comboSpeed),
                             static_cast<QWidget*>(m_editStay)})
        Binder().Load(control);
}

// Both labels get the same figure. Without an entry or an area they are cleared, and without a
// screen the card model and colour type count as 0, which means one bit per pixel.
void CLedObjPropertyVideo::ShowFrameFigure(const CLedFileItem* entry)
{
    QString figure;
    if (entry && m_pArea) {
        const CLedScreenObj* screen = m_pArea->GetScreen();
        figure = FrameFigure(entry->m_previewFrames.GetCount(), m_pArea->m_nWidth, m_pArea->m_nHeight,
                             screen ? screen->m_nCardModel : 0, screen ? screen->m_nColorType : 0);
    }
    if (m_labelTotal)
        m_labelTotal->setText(figure);
    if (m_labelUsed)
        m_labelUsed->setText(figure);
}

void CLedObjPropertyVideo::OnFileSelChange()
{
    CLedFileItem* entry = SelectedEntry();
    ShowEntryValues();
    ShowFrameFigure(entry);
    // Without an entry the preview is left as it is. OnDeleteFile clears the preview itself when
    // the last entry goes.
    if (m_pArea && m_pArea->m_pPreviewWnd && entry)
        m_pArea->m_pPreviewWnd->SetCurrentFile(entry);
}

// Commands call this last, so that whoever is notified finds the play list and the rows already in
// agreement.
void CLedObjPropertyVideo::ChangeDone()
{
    MarkDocumentModified();
    Notify(ObjectChange::Values);
}

// ---- Commands

void CLedObjPropertyVideo::OnOpenAnimation()
{
    if (!m_pVideo)
        return;
    const QStringList paths = ChooserHook() ? ChooserHook()(this, AnimationFilter(), true) : QStringList();
    if (paths.isEmpty())
        return;
    for (const QString& path : paths)
        AddFileToList(path);
    // The last row is the file added last, so the preview moves once, to that file, however many
    // were chosen.
    SelectRow(m_listFiles ? m_listFiles->count() - 1 : -1);
    ChangeDone();
}

void CLedObjPropertyVideo::OnNewAnimation()
{
    if (!m_pVideo)
        return;
    CLedScreenObj* screen = m_pVideo->GetScreen();
    if (!screen)
        return;
    // A name whose file exists already is skipped: the editor would write over another text.
    QString path = screen->MakeAnimationFileName();
    // The number of tries is bounded. If the last name is taken as well, the command gives up
    // without opening the editor.
    for (int tries = 0; QFileInfo::exists(path) && tries < 10000; ++tries)
        path = screen->MakeAnimationFileName();
    if (QFileInfo::exists(path))
        return;
    // The folder must exist before the editor saves into it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The area may have gone while the editor was open.
    if (!RunEditor(path, true) || !m_pVideo || !QFileInfo(path).isFile())
        return;
    // The editor may have changed path, which RunEditor passes on by address. A file is known to
    // exist here, so leaving the editor without saving adds no entry.
    AddFileToList(path);
    SelectRow(m_listFiles ? m_listFiles->count() - 1 : -1);
    ChangeDone();
}

void CLedObjPropertyVideo::EditSelectedFile()
{
    CLedFileItem* entry = SelectedEntry();
    if (!m_pVideo || !entry)
        return;
    // The id is kept because the entry may be deleted while a dialog is open, which would leave
    // the pointer dangling.
    const quint64 id = entry->m_nEntryId;
    if (entry->m_nFileType == CONTENT_GIF) {
        const QStringList paths =
            ChooserHook() ? ChooserHook()(this, AnimationFilter(), false) : QStringList();
        entry = EntryById(id);
        if (!entry)
            return;
        if (!paths.isEmpty() && !paths.front().isEmpty()) {
            // Lives to the end of this block, so the file is exchanged while the edit is in force.
            // The preview and labels below are updated after it has ended.
            const CPlayListArea::Edit edit(*m_pVideo);
            entry->SetFile(paths.front());
        }
    } else if (entry->m_nFileType == CONTENT_ANIMATION) {
        QString path = entry->m_strPath;
        if (!RunEditor(path, false))
            return;
        // Found again by id: the list may have changed while the editor was open.
        entry = m_pVideo ? EntryById(id) : nullptr;
        if (!entry)
            return;
        const CPlayListArea::Edit edit(*m_pVideo);
        entry->SetFile(entry->m_strPath);
    } else {
        return;
    }
    // The row holds a copy of the name, and a changed file can bring a new one.
    if (QListWidgetItem* row = m_listFiles ? m_listFiles->currentItem() : nullptr)
        row->setText(entry->m_strName);
    if (m_pArea && m_pArea->m_pPreviewWnd)
        m_pArea->m_pPreviewWnd->SetCurrentFile(entry);
    ShowFrameFigure(entry);
    ChangeDone();
}

// The request carries the address of path, so the editor can report another file name. True says
// that an editor was available, not that anything was saved, which is why OnNewAnimation checks
// the file itself.
bool CLedObjPropertyVideo::RunEditor(QString& path, bool newFile)
{
    if (!m_pFactory || !m_pVideo)
        return false;
    LedDialogRequest request;
    request.parent = window();
    request.area = m_pVideo;
    request.filePath = &path;
    request.formatSize = QSize(m_pVideo->m_nWidth, m_pVideo->m_nHeight);
    request.newFile = newFile;
    return m_pFactory->Open(LedDialogKind::AnimationEditor, request) != CLedDialogFactory::kNotAvailable;
}

void CLedObjPropertyVideo::EditContent()
{
    EditSelectedFile();
}

void CLedObjPropertyVideo::OnDeleteFile()
{
    CLedFileItem* entry = SelectedEntry();
    if (!m_pVideo || !entry || !m_listFiles)
        return;
    // Read before the row is removed, since it decides which row is selected next.
    const int row = m_listFiles->currentRow();
    {
        // The inner block ends the edit right after the deletion, before the selection and the
        // preview are touched. From here on entry must not be used.
        const CPlayListArea::Edit edit(*m_pVideo);
        m_pVideo->m_fileList.DeleteItem(entry);
    }
    {
        // Taking the current row makes Qt choose another one. The block keeps that passing choice
        // from reaching the preview.
        const QSignalBlocker quiet(m_listFiles);
        // takeItem() gives ownership to the caller, so the row has to be deleted here.
        delete m_listFiles->takeItem(row);
    }
    const int n = m_listFiles->count();
    if (n == 0) {
        // Nothing is left to show: the preview lets go of the deleted entry.
        if (IAreaPreviewWindow* window = m_pVideo->m_pPreviewWnd) {
            window->SetCurrentFile(nullptr);
            window->RefreshContent();
        }
        SelectRow(-1);
    } else {
        // The following entry moves into the freed row and is selected. After deleting the last of
        // three rows (row 2, n is 2), min(2, 1) selects row 1.
        SelectRow(std::min(row, n - 1));
    }
    ChangeDone();
}

void CLedObjPropertyVideo::OnMoveFileUp()
{
    MoveSelected(-1);
}

void CLedObjPropertyVideo::OnMoveFileDown()
{
    MoveSelected(1);
}

// Swaps the selected entry with its neighbour in the rows. Rows A, B, C are stored as C, B, A;
// moving B up swaps it with A, giving C, A, B in store and B, A, C on the page. A swap works in
// both directions, so the reversed order needs no conversion of step.
void CLedObjPropertyVideo::MoveSelected(int step)
{
    CLedFileItem* entry = SelectedEntry();
    if (!m_pVideo || !entry || !m_listFiles)
        return;
    const int row = m_listFiles->currentRow();
    const int to = row + step;
    // The first row cannot move up nor the last one down; the command then ends without marking
    // the document.
    if (to < 0 || to >= m_listFiles->count())
        return;
    CLedFileItem* other = EntryById(m_listFiles->item(to)->data(kIdRole).toULongLong());
    if (!other)
        return;
    {
        const CPlayListArea::Edit edit(*m_pVideo);
        m_pVideo->m_fileList.SwapItems(entry, other);
    }
    // The rows are rebuilt from the new order, and the id keeps the moved entry selected in its
    // new place.
    RefreshFileList(entry->m_nEntryId);
    ChangeDone();
}

// ---- Values of the selected entry

void CLedObjPropertyVideo::WriteSpeedToFile(CLedFileItem* entry, int speed)
{
    if (!entry || entry->m_nFileType != CONTENT_ANIMATION)
        return;
    // Read the file as it is now: only a file that read, with another speed, is written, so
    // nothing else of it changes and a damaged file is never replaced by defaults.
    CLedAviFileObj file;
    file.SetFilePath(entry->m_strPath);
    if (file.LoadFile() != 1 || file.m_nSpeed == speed)
        return;
    file.m_nSpeed = speed;
    QString error;
    if (!file.SaveFile(&error)) {
        ShowMessage(this, LoadStr(TextId::kAviSaveFailed).arg(error));
        return;
    }
    // The copy held in the entry follows only after the file was saved, so it keeps matching the
    // file when saving fails.
    entry->m_aviFile.m_nSpeed = speed;
}

void CLedObjPropertyVideo::ExchangeObject(bool save)
{
    if (!m_pObject)
        return;
    if (save) {
        CLedObjPropertyBaseDlg::ExchangeObject(true);
        return;
    }
    // Taken before the base call and the rebuild, so the selection survives a reload.
    // RefreshFileList then loads the entry fields again for the selected row.
    const quint64 keep = SelectedEntry() ? SelectedEntry()->m_nEntryId : 0;
    CLedObjPropertyBaseDlg::ExchangeObject(false);
    RefreshFileList(keep);
}
