#include "pages/LedObjPropertyVideo.h"

#include "carddata/CardModel.h"
#include "editors/LedAviEditDlg.h"
#include "forms/DataExchange.h"
#include "forms/LedWidgetText.h"
#include "model/AreaPreviewWindow.h"
#include "model/DocumentModified.h"
#include "model/LedFileItem.h"
#include "model/LedScreenObj.h"
#include "model/LedVideoObj.h"
#include "model/ModelGlobals.h"
#include "model/PlayListArea.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The page's speed list: "1(最快)", "2" ... "50", "51(最慢)".
constexpr int kPageSpeedCount = 51;
constexpr int kStayMax = 255;
constexpr int kIdRole = Qt::UserRole;

CLedObjPropertyVideo::FilesChooser& ChooserHook()
{
    static CLedObjPropertyVideo::FilesChooser chooser = [](QWidget* parent, const QString& filter,
                                                           bool multiple) {
        if (multiple)
            return QFileDialog::getOpenFileNames(parent, QString(), DocumentDir(), filter);
        const QString one = QFileDialog::getOpenFileName(parent, QString(), DocumentDir(), filter);
        return one.isEmpty() ? QStringList() : QStringList{one};
    };
    return chooser;
}

CLedObjPropertyVideo::EditorRunner& RunnerHook()
{
    static CLedObjPropertyVideo::EditorRunner runner = [](CLedAviEditDlg& editor) { editor.exec(); };
    return runner;
}

QString AnimationFilter()
{
    return QStringLiteral("(*.gif;*.qvf) (*.gif *.qvf)");
}

} // namespace

CLedObjPropertyVideo::CLedObjPropertyVideo(QWidget* parent) : CLedObjPropertyBaseDlg(parent)
{}

void CLedObjPropertyVideo::SetFilesChooser(FilesChooser chooser)
{
    ChooserHook() = std::move(chooser);
}

void CLedObjPropertyVideo::SetEditorRunner(EditorRunner runner)
{
    RunnerHook() = runner ? std::move(runner) : [](CLedAviEditDlg& editor) { editor.exec(); };
}

void CLedObjPropertyVideo::SetObject(CObjHolder* object)
{
    const QScopedValueRollback showing(m_bShowing, true);
    m_pVideo = dynamic_cast<CLedVideoObj*>(object);
    CLedObjPropertyBaseDlg::SetObject(object);
    RefreshFileList(0);
}

void CLedObjPropertyVideo::ObjectDestroyed(CObjHolder* object)
{
    if (object == m_pObject)
        m_pVideo = nullptr;
    CLedObjPropertyBaseDlg::ObjectDestroyed(object);
}

CLedObjPropertyBaseDlg::EffectMembers CLedObjPropertyVideo::AreaEffects() const
{
    // The controls edit the selected entry; the area's own values only show.
    return {};
}

QString CLedObjPropertyVideo::FrameFigure(int frames, int width, int height, int cardModel, int colorType)
{
    const qint64 m = (cardModel == 12 || cardModel == 13) ? 2 : qint64(colorType) + 1;
    const qint64 k = qint64(frames) * ((qint64(width) * height) / 8) * m / 1024;
    return QStringLiteral("%1 ( %2K )").arg(frames).arg(k);
}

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
    auto button = [&](const char* name, int textId, const char* icon) {
        auto* b = new QPushButton(files);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
        SetTextId(b, textId);
        buttons->addWidget(b);
        return b;
    };
    m_btnOpen = button("open", TextId::kOpen, "document-open");
    m_btnNew = button("newAnimation", TextId::kAviNewAnimation, "document-new");
    SetToolTipId(m_btnNew, TextId::kAviNewAnimationTip);
    m_btnDelete = button("delete", TextId::kAviDelete, "edit-delete");
    m_btnUp = button("moveUp", TextId::kAviMoveUp, "go-up");
    m_btnDown = button("moveDown", TextId::kAviMoveDown, "go-down");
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
    m_editStayTime = new QLineEdit(props);
    m_editStayTime->setObjectName(QStringLiteral("stay"));
    grid->addWidget(m_editStayTime, 2, 1);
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

    connect(m_btnOpen, &QPushButton::clicked, this, [this] { OnOpenAnimation(); });
    connect(m_btnNew, &QPushButton::clicked, this, [this] { OnNewAnimation(); });
    connect(m_btnDelete, &QPushButton::clicked, this, [this] { OnDeleteFile(); });
    connect(m_btnUp, &QPushButton::clicked, this, [this] { OnMoveFileUp(); });
    connect(m_btnDown, &QPushButton::clicked, this, [this] { OnMoveFileDown(); });
    connect(m_listFiles, &QListWidget::currentRowChanged, this, [this] { OnFileSelChange(); });
    connect(m_listFiles, &QListWidget::itemDoubleClicked, this, [this] { EditSelectedFile(); });
    connect(m_comboSpeed, &QComboBox::currentIndexChanged, this, [this] { OnSpeedChanged(); });
    connect(m_comboEffect, &QComboBox::currentIndexChanged, this, [this] { OnEffectChanged(); });
    connect(m_editStayTime, &QLineEdit::textChanged, this, [this] { OnStayChanged(); });
}

void CLedObjPropertyVideo::DoDataExchange(CDataExchange& dx)
{
    CLedObjPropertyBaseDlg::DoDataExchange(dx);
    // The stay time is read by OnStayChanged, which holds it in 0-255 instead of refusing it.
    if (!dx.IsSaving() && m_editStayTime && !dx.Failed()) {
        const QSignalBlocker quiet(m_editStayTime);
        m_editStayTime->setText(QString::number(m_nStayTime));
    }
}

// ---- The list

CLedFileItem* CLedObjPropertyVideo::EntryById(quint64 id) const
{
    if (!m_pVideo || id == 0)
        return nullptr;
    for (CLedFileItem* item : m_pVideo->m_fileList.m_items)
        if (item->m_nEntryId == id)
            return item;
    return nullptr;
}

CLedFileItem* CLedObjPropertyVideo::SelectedEntry() const
{
    if (!m_listFiles)
        return nullptr;
    const QListWidgetItem* row = m_listFiles->currentItem();
    return row ? EntryById(row->data(kIdRole).toULongLong()) : nullptr;
}

void CLedObjPropertyVideo::RefreshFileList(quint64 keepId)
{
    if (!m_listFiles)
        return;
    {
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
    int row = 0;
    for (int i = 0; i < m_listFiles->count(); ++i)
        if (keepId && m_listFiles->item(i)->data(kIdRole).toULongLong() == keepId)
            row = i;
    SelectRow(m_listFiles->count() ? row : -1);
}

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

void CLedObjPropertyVideo::AddFileToList(const QString& path)
{
    if (!m_pVideo)
        return;
    QString name;
    CLedFileItem* entry = m_pVideo->AddFileItem(path, &name, 0);
    if (!entry || !m_listFiles)
        return;
    auto* row = new QListWidgetItem(name, m_listFiles);
    row->setData(kIdRole, QVariant::fromValue(entry->m_nEntryId));
    row->setToolTip(path);
}

void CLedObjPropertyVideo::ShowEntryValues(const CLedFileItem* entry)
{
    if (entry) {
        m_nEffect = entry->m_nEffect;
        m_nSpeed = entry->m_nSpeed;
        m_nStayTime = entry->m_nStayTime;
    } else if (m_pVideo) {
        m_nSpeed = m_pVideo->m_nAnimSpeed;
        m_nStayTime = m_pVideo->m_nAnimStay;
    }
    // A stored speed the list lacks (51 to 63, from the grid's longer list) is shown and kept.
    ShowStored(m_comboEffect, m_nEffect, QString::number(m_nEffect));
    ShowStored(m_comboSpeed, m_nSpeed, QString::number(qint64(m_nSpeed) + 1));
    const QSignalBlocker q1(m_comboEffect), q2(m_comboSpeed);
    UpdateData(false, m_comboEffect);
    UpdateData(false, m_comboSpeed);
    if (m_editStayTime) {
        const QSignalBlocker quiet(m_editStayTime);
        m_editStayTime->setText(QString::number(m_nStayTime));
    }
}

void CLedObjPropertyVideo::ShowFrameFigure(const CLedFileItem* entry)
{
    m_strTotalFrames.clear();
    if (entry && m_pArea) {
        const CLedScreenObj* screen = m_pArea->GetScreen();
        m_strTotalFrames =
            FrameFigure(entry->m_previewFrames.GetCount(), m_pArea->m_nWidth, m_pArea->m_nHeight,
                        screen ? screen->m_nCardModel : 0, screen ? screen->m_nColorType : 0);
    }
    if (m_labelTotal)
        m_labelTotal->setText(m_strTotalFrames);
    if (m_labelUsed)
        m_labelUsed->setText(m_strTotalFrames);
}

void CLedObjPropertyVideo::OnFileSelChange()
{
    CLedFileItem* entry = SelectedEntry();
    ShowEntryValues(entry);
    ShowFrameFigure(entry);
    if (m_pArea && m_pArea->m_pPreviewWnd && entry)
        m_pArea->m_pPreviewWnd->SetCurrentFile(entry);
}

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
    for (int tries = 0; QFileInfo::exists(path) && tries < 10000; ++tries)
        path = screen->MakeAnimationFileName();
    if (QFileInfo::exists(path))
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    const int width = m_pVideo->m_nWidth;
    const int height = m_pVideo->m_nHeight;
    QString saved;
    {
        CLedAviEditDlg editor(window());
        editor.m_bSaveOnClose = true;
        editor.SetFile(path, false);
        editor.SetSize(width, height);
        RunnerHook()(editor);
        saved = editor.GetFilePath();
    }
    // The area may have gone while the editor was open.
    if (!m_pVideo || !QFileInfo(saved).isFile())
        return;
    AddFileToList(saved);
    SelectRow(m_listFiles ? m_listFiles->count() - 1 : -1);
    ChangeDone();
}

void CLedObjPropertyVideo::EditSelectedFile()
{
    CLedFileItem* entry = SelectedEntry();
    if (!m_pVideo || !entry)
        return;
    const quint64 id = entry->m_nEntryId;
    if (entry->m_nFileType == CONTENT_GIF) {
        const QStringList paths =
            ChooserHook() ? ChooserHook()(this, AnimationFilter(), false) : QStringList();
        entry = EntryById(id);
        if (!entry)
            return;
        if (!paths.isEmpty() && !paths.front().isEmpty()) {
            const CPlayListArea::Edit edit(*m_pVideo);
            entry->SetFile(paths.front());
        }
    } else if (entry->m_nFileType == CONTENT_ANIMATION) {
        {
            CLedAviEditDlg editor(window());
            editor.m_bSaveOnClose = false;
            editor.SetFile(entry->m_strPath, true);
            editor.SetSize(m_pVideo->m_nWidth, m_pVideo->m_nHeight);
            RunnerHook()(editor);
        }
        // Found again by id: the list may have changed while the editor was open.
        entry = m_pVideo ? EntryById(id) : nullptr;
        if (!entry)
            return;
        const CPlayListArea::Edit edit(*m_pVideo);
        entry->SetFile(entry->m_strPath);
    } else {
        return;
    }
    if (QListWidgetItem* row = m_listFiles ? m_listFiles->currentItem() : nullptr)
        row->setText(entry->m_strName);
    if (m_pArea && m_pArea->m_pPreviewWnd)
        m_pArea->m_pPreviewWnd->SetCurrentFile(entry);
    ShowFrameFigure(entry);
    ChangeDone();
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
    const int row = m_listFiles->currentRow();
    {
        const CPlayListArea::Edit edit(*m_pVideo);
        m_pVideo->m_fileList.DeleteItem(entry);
    }
    {
        const QSignalBlocker quiet(m_listFiles);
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

void CLedObjPropertyVideo::MoveSelected(int step)
{
    CLedFileItem* entry = SelectedEntry();
    if (!m_pVideo || !entry || !m_listFiles)
        return;
    const int row = m_listFiles->currentRow();
    const int to = row + step;
    if (to < 0 || to >= m_listFiles->count())
        return;
    CLedFileItem* other = EntryById(m_listFiles->item(to)->data(kIdRole).toULongLong());
    if (!other)
        return;
    {
        const CPlayListArea::Edit edit(*m_pVideo);
        m_pVideo->m_fileList.SwapItems(entry, other);
    }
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
    entry->m_aviFile.m_nSpeed = speed;
}

void CLedObjPropertyVideo::OnSpeedChanged()
{
    if (m_bShowing)
        return; // the page loads the control
    CLedFileItem* entry = SelectedEntry();
    if (!m_pVideo || !ReadControl(m_comboSpeed))
        return;
    if (!entry)
        return; // without a selection the area's own speed only shows
    entry->m_nSpeed = m_nSpeed;
    WriteSpeedToFile(entry, m_nSpeed);
    ChangeDone();
    RepaintPreview();
}

void CLedObjPropertyVideo::OnEffectChanged()
{
    if (m_bShowing)
        return; // the page loads the control
    CLedFileItem* entry = SelectedEntry();
    if (!m_pVideo || !entry || !ReadControl(m_comboEffect))
        return;
    entry->m_nEffect = m_nEffect;
    ChangeDone();
    RepaintPreview();
}

void CLedObjPropertyVideo::OnStayChanged()
{
    if (m_bShowing)
        return; // the page loads the control
    if (!m_pVideo || !m_editStayTime)
        return;
    bool ok = false;
    const qlonglong typed = m_editStayTime->text().trimmed().toLongLong(&ok);
    if (!ok && !m_editStayTime->text().trimmed().isEmpty())
        return; // not a number: nothing is stored
    const int stay = int(std::clamp<qlonglong>(ok ? typed : 0, 0, kStayMax));
    if (ok && stay != typed) {
        const QSignalBlocker quiet(m_editStayTime);
        m_editStayTime->setText(QString::number(stay));
    }
    m_nStayTime = stay;
    CLedFileItem* entry = SelectedEntry();
    if (!entry)
        return;
    entry->m_nStayTime = stay;
    ChangeDone();
    RepaintPreview();
}

void CLedObjPropertyVideo::ExchangeObject(bool save)
{
    if (!m_pObject)
        return;
    if (save) {
        // The entry's values are stored by their own handlers as they change; the rest as the
        // base page stores it.
        CLedObjPropertyBaseDlg::ExchangeObject(true);
        return;
    }
    const QScopedValueRollback showing(m_bShowing, true);
    const quint64 keep = SelectedEntry() ? SelectedEntry()->m_nEntryId : 0;
    CLedObjPropertyBaseDlg::ExchangeObject(false);
    RefreshFileList(keep);
}
