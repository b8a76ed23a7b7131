/*
 * Keeps an area's text or pictures in step with files on disk and turns them into card data. A
 * watcher, made by a factory set from outside, drives the checks; CheckSourceChanged compares file
 * stamps, reloads what differs and marks the area pending. The pending flag goes with a serial
 * number, so that a finished update clears only the change it carried. m_nSourceKind decides
 * throughout whether the text or the picture list counts: in the check, in the grid and in the
 * card data. The watcher is given a pointer to the area, so the destructor stops it before any
 * member goes.
 */
#include "model/LedDymanicObj.h"

#include "carddata/CardModel.h"
#include "carddata/LedCardBuffer.h"
#include "carddata/LedFontMetric.h"
#include "carddata/LedRegularFile.h"
#include "carddata/TextFileReader.h"
#include "model/ArchiveFields.h"
#include "model/AreaPreviewWindow.h"
#include "model/AreaWatcherReaper.h"
#include "model/DocumentModified.h"
#include "model/IMainFrame.h"
#include "model/LedAreaPropertyGrid.h"
#include "model/LedFileItem.h"
#include "model/ModelGlobals.h"
#include "model/NoWatcherScope.h"
#include "model/ObjectChange.h"
#include "model/PlayListArea.h"
#include "model/PropertyGrid.h"
#include "model/PropertyGridItem.h"
#include "model/ScreenColor.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QFile>
#include <QImageReader>
#include <QMutex>
#include <QtDebug>
#include <algorithm>
#include <sys/stat.h>

KORV_IMPLEMENT_SERIAL(CLedDymanicObj, CLedAreaObj, 0)

namespace {

// Guards the shared factory below; it is held just long enough to set or copy it.
QMutex g_factoryLock;
CLedDymanicObj::WatcherFactory& Factory()
{
    // A static inside the function is built at first use, so a factory can be set even while other
    // static objects are still being initialised.
    static CLedDymanicObj::WatcherFactory factory;
    return factory;
}

// Ten waits of 50 ms each keep the owner's thread for about half a second at most before the
// watcher is handed over.
constexpr int kStopAttempts = 10;
constexpr int kStopWaitMs = 50;

constexpr int kMinInterval = 2;
constexpr int kMaxInterval = 65535;
constexpr int kButtonRowHeight = 28;
// A COLORREF keeps red in its lowest byte, so 0x0000FF is pure red.
constexpr COLORREF kRed = 0x0000FF;
constexpr const char* kTextFilter = "(*.txt)|*.txt||";

} // namespace

CLedDymanicObj::CLedDymanicObj()
{
    m_nTypeCode = AREA_DYNAMIC;
}

// The area's name serves as its text until a file is read.
CLedDymanicObj::CLedDymanicObj(const QString& name) : CLedAreaObj(name, 64, 16), m_strText(name)
{
    m_crDesign = 0x0000FF;
    m_nTypeCode = AREA_DYNAMIC;
}

CLedDymanicObj::~CLedDymanicObj()
{
    StopWatcher();
}

void CLedDymanicObj::SetWatcherFactory(WatcherFactory factory)
{
    QMutexLocker lock(&g_factoryLock);
    Factory() = std::move(factory);
}

void CLedDymanicObj::StopWatcher()
{
    if (!m_pCheckThread)
        return;
    // Every wait of the watcher is bounded and wakes on a stop request, so it normally ends
    // within the first attempts. One that does not is never waited for without bound, nor
    // deleted while its thread runs: it goes to the reaper, which deletes it once it ended.
    for (int attempt = 0; attempt < kStopAttempts; ++attempt) {
        // The request is repeated before every wait, so each attempt also wakes a watcher that has
        // gone back to waiting.
        m_pCheckThread->RequestStop();
        if (m_pCheckThread->Wait(kStopWaitMs)) {
            m_pCheckThread.reset();
            return;
        }
    }
    qWarning("dynamic area %s: watcher slow to stop; deleted when it ends", qPrintable(m_strName));
    // The move leaves m_pCheckThread empty, so a later EnableAutoUpdate creates a new watcher
    // instead of reviving this one.
    CAreaWatcherReaper::Adopt(std::move(m_pCheckThread));
}

void CLedDymanicObj::EnableAutoUpdate(int on)
{
    if (!m_pCheckThread) {
        WatcherFactory factory;
        {
            QMutexLocker lock(&g_factoryLock);
            // The factory is copied under the lock but called outside it. Called inside, a factory
            // that itself used SetWatcherFactory would block on this mutex, which is not
            // recursive.
            factory = Factory();
        }
        if (factory)
            m_pCheckThread = factory(this);
    }
    if (!m_pCheckThread)
        return;
    if (on)
        m_pCheckThread->Resume();
    else
        m_pCheckThread->Pause();
}

void CLedDymanicObj::SetPreviewWindow(IAreaPreviewWindow* window)
{
    CPlayListArea::SetPreviewWindow(*this, window);
}

void CLedDymanicObj::Serialize(CArchive& ar)
{
    // The order of these calls is the file layout for loading and storing alike. The exact stamps
    // are not part of it: after a load only m_tmFile, in whole seconds, tells which version of the
    // text file was read.
    CLedAreaObj::Serialize(ar);
    SerializeInts(ar, {&m_nSourceKind, &m_bMultiLine});
    SerializeString(ar, m_strSourcePath);
    if (ar.IsStoring())
        ar << m_tmFile;
    else
        ar >> m_tmFile;
    SerializeString(ar, m_strText);
    SerializeInts(ar, {&m_nColorIndex, &m_nEffect, &m_nSpeed, &m_nStayTime, &m_bCardFont, &m_bAutoUpdate,
                       &m_nCheckInterval, &m_nFailureMode, &m_nFailureMinutes});
    SerializeString(ar, m_strFailurePicture);
    SerializeInts(ar, {&m_nLastFrameWidth});
    if (ar.IsLoading()) {
        m_nTypeCode = AREA_DYNAMIC;
        // While a CNoWatcherScope is active, the flag is loaded but no watcher is made. Otherwise
        // one is made even when the flag is 0, and is then paused.
        if (!CNoWatcherScope::IsActive())
            EnableAutoUpdate(m_bAutoUpdate);
    }
    m_fileList.Serialize(ar);
}

void CLedDymanicObj::EditContent()
{
    // ChooseTextFile does not notify anyone itself, so the notice is sent here, and only when a
    // new file was really taken.
    if (ChooseTextFile())
        NotifyObjectChanged(this, ObjectChange::Values);
}

// ---- Sources and the change check

CLedDymanicObj::FileStamp CLedDymanicObj::StampOf(const QString& path)
{
    // Looked up without opening: a FIFO named as the source must not block the check.
    if (path.isEmpty() || !CLedRegularFile::IsRegular(path))
        return {};
    struct stat st;
    // The file can vanish between the check above and this call; it then gets the invalid stamp,
    // like a missing file.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    FileStamp stamp;
    // The seconds are widened to 64 bits before the multiplication, so a narrower time type cannot
    // overflow. For example, 100 s and 700000000 ns give 100700000000.
    stamp.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.size = qint64(st.st_size);
    return stamp;
}

bool CLedDymanicObj::StampChanged(const FileStamp& now, const FileStamp& seen, const CTime& saved)
{
    // A valid earlier stamp is compared exactly, in time and size, so a file replaced by an older
    // copy also counts as changed. The caller must pass a valid stamp as now.
    if (seen.Valid())
        return !(now == seen);
    // First look since loading: only the saved time in whole seconds is known.
    return now.mtimeNs / 1000000000 != saved.GetTime();
}

void CLedDymanicObj::MarkPending()
{
    m_bUpdatePending = true;
    // The serial grows with every change, even when one is already pending, so that a sender can
    // tell which change it took along.
    ++m_nChangeSerial;
}

void CLedDymanicObj::MarkUpdated(quint64 serial)
{
    // A change made while the update was under way stays pending.
    if (serial == m_nChangeSerial)
        m_bUpdatePending = false;
}

bool CLedDymanicObj::LoadTextFile(const QString& path)
{
    // Only the text is replaced. Path, stamp and pending mark stay as they are, unlike in
    // ChooseTextFile.
    return CTextFileReader::Read(path, &m_strText);
}

bool CLedDymanicObj::ChooseTextFile()
{
    IAreaContentEditors* editors = GetAreaContentEditors();
    if (!editors)
        return false;
    const QString path = editors->ChooseFile(QString(), QString::fromUtf8(kTextFilter), DocumentDir());
    if (path.isEmpty())
        return false;
    // The source changes only once the new file was read.
    const FileStamp stamp = StampOf(path);
    // The stamp was taken before this read, so a write that comes during or after it shows as a
    // difference at the next check and the file is read again. The text goes to a local first,
    // which leaves the area untouched if the read fails.
    QString text;
    if (!stamp.Valid() || !CTextFileReader::Read(path, &text))
        return false;
    m_strText = text;
    m_strSourcePath = path;
    m_textStamp = stamp;
    // The whole seconds are what the document saves; the exact stamp beside them lasts only as
    // long as the object.
    m_tmFile = CTime(stamp.mtimeNs / 1000000000);
    MarkPending();
    MarkDocumentModified();
    return true;
}

bool CLedDymanicObj::AddPictureFiles()
{
    IAreaContentEditors* editors = GetAreaContentEditors();
    if (!editors)
        return false;
    const QString path =
        editors->ChooseFile(QString(), QString::fromUtf8(CPlayListArea::kPictureFilter), DocumentDir());
    // Everything that can fail is tested before the old list is cleared, so a cancel or an
    // unreadable picture costs nothing.
    if (path.isEmpty() || !CLedRegularFile::IsRegular(path) || !QImageReader(path).canRead())
        return false;
    // Held until the method returns, so it spans both the clearing of the list and the adding of
    // the new head.
    const CPlayListArea::Edit edit(*this);
    m_fileList.ClearFrames();
    m_fileList.DeleteAll();
    // The stamps are keyed by the address of the entry. They must go with the deleted entries,
    // because a new entry could get an old address and inherit its stamp.
    m_pictureStamps.clear();
    m_strSourcePath = path;
    auto* item = new CLedFileItem(path, m_pPreviewWnd, GetCardSeries(), 0);
    item->m_strName = m_fileList.MakeItemName(item);
    item->m_tmFile = item->GetFileTime();
    // With a stamp recorded now, the next check compares exactly instead of falling back on whole
    // seconds.
    m_pictureStamps[item] = StampOf(path);
    m_fileList.AddHead(item);
    if (m_pPreviewWnd)
        m_pPreviewWnd->SetCurrentFile(item);
    MarkPending();
    MarkDocumentModified();
    return true;
}

int CLedDymanicObj::CheckSourceChanged()
{
    bool changed = false;
    if (m_nSourceKind != 0) {
        // Stamps of entries that left the list are dropped first.
        for (auto it = m_pictureStamps.begin(); it != m_pictureStamps.end();)
            it = m_fileList.IndexOf(it->first) < 0 ? m_pictureStamps.erase(it) : std::next(it);
        // The head first; one change per check, the later entries are looked at next time.
        for (int i = 0; i < m_fileList.GetCount() && !changed; ++i) {
            CLedFileItem* item = m_fileList.GetAt(i);
            const FileStamp now = StampOf(item->m_strPath);
            // A missing picture is no change and keeps its last stamp, so if it comes back with
            // the same time and size nothing is reloaded.
            if (!now.Valid())
                continue;
            // For an entry not seen before, the map creates an invalid stamp here, which makes
            // StampChanged fall back on the saved time of the entry.
            FileStamp& seen = m_pictureStamps[item];
            if (StampChanged(now, seen, item->m_tmFile)) {
                item->m_tmFile = CTime(now.mtimeNs / 1000000000);
                // The picture is loaded anew only for an entry with a preview window; without one
                // the change is still reported and marked pending.
                if (item->m_pPreviewWnd) {
                    const CPlayListArea::Edit edit(*this);
                    item->SetFile(item->m_strPath);
                }
                changed = true;
            }
            // The stamp is taken even when nothing changed, so a first look in whole seconds is
            // followed by exact comparisons.
            seen = now;
        }
    } else {
        const FileStamp now = StampOf(m_strSourcePath);
        QString text;
        // An unreadable file is no change; its stamp is not taken, so it is looked at again.
        if (now.Valid() && StampChanged(now, m_textStamp, m_tmFile)) {
            // Path, time and stamp move on only after a successful read. A file caught half-way or
            // locked keeps its old stamp and is tried again at the next check.
            if (CTextFileReader::Read(m_strSourcePath, &text)) {
                m_strText = text;
                m_textStamp = now;
                m_tmFile = CTime(now.mtimeNs / 1000000000);
                changed = true;
            }
        } else if (now.Valid() && !m_textStamp.Valid()) {
            // First look in the saved second: only the text itself tells a write in that second.
            if (CTextFileReader::Read(m_strSourcePath, &text)) {
                m_textStamp = now;
                // If the saved time is second 100 and the file now says 100.7, the seconds agree,
                // yet the file may have been written again after the save. Comparing the texts
                // settles it, and m_tmFile can stay because its second is the same.
                changed = text != m_strText;
                m_strText = text;
            }
        } else if (now.Valid()) {
            m_textStamp = now;
        }
    }
    if (!changed)
        return 0;
    // Marked before the refresh and the notice, so that whoever is called by them already finds
    // the change pending.
    MarkPending();
    CLedAreaPropertyGrid::RefreshPreview(*this);
    NotifyObjectChanged(this, ObjectChange::Values); // both editors show the reloaded source
    return 1;
}

// ---- Property grid

void CLedDymanicObj::ShowSourceCategories(CPropertyGrid* grid) const
{
    if (!grid)
        return;
    // Exactly one of the two categories is meant to show. Either may be absent from the grid, in
    // which case it is passed over.
    if (CPropertyGridItem* text = grid->FindItem(TextId::kDynamicTextCategory))
        text->SetHidden(m_nSourceKind != 0);
    if (CPropertyGridItem* files = grid->FindItem(CLedAreaPropertyGrid::kIdFileList))
        files->SetHidden(m_nSourceKind == 0);
}

void CLedDymanicObj::FillPropertyGrid(CPropertyGrid* grid)
{
    if (!grid)
        return;
    CPropertyGridItem* category = grid->AddCategory(m_strName);
    CLedAreaPropertyGrid::AddGeometryItems(*this, category);

    CPropertyGridItem* button =
        category->AddChild(CPropertyGridItem::kindButton, TextId::kDynamicStart, QString());
    // The label names the action of the next press, not the present state: a running update shows
    // the stop text.
    button->SetStringValue(LoadStr(m_bAutoUpdate ? TextId::kDynamicStop : TextId::kDynamicStart));
    button->RefreshButtonText();
    button->SetHeight(kButtonRowHeight);

    CPropertyGridItem* interval = CLedAreaPropertyGrid::AddInt(
        category, CPropertyGridItem::kindNumber, TextId::kDynamicCheckInterval, &m_nCheckInterval);
    interval->SetValueColor(kRed);
    interval->SetCaptionColor(kRed);
    CLedAreaPropertyGrid::AddChoices(category, CPropertyGridItem::kindOption, TextId::kDynamicFileType,
                                     &m_nSourceKind, {TextId::kDynamicKindText, TextId::kDynamicKindPicture});

    CPropertyGridItem* text = category->AddChild(
        CPropertyGridItem::kindCategory, TextId::kDynamicTextCategory, LoadStr(TextId::kDynamicTextCategory));
    CPropertyGridItem* effects = text->AddChild(CPropertyGridItem::kindCategory, TextId::kDynamicEffects,
                                                LoadStr(TextId::kDynamicEffects));
    CLedAreaPropertyGrid::AddEffectItems(*this, effects, &m_nEffect, &m_nSpeed, &m_nStayTime);
    effects->Expand();
    CLedAreaPropertyGrid::AddChoices(text, CPropertyGridItem::kindOption, TextId::kDynamicFormat,
                                     &m_bMultiLine, {TextId::kDynamicSingleLine, TextId::kDynamicMultiLine});
    CLedAreaPropertyGrid::AddFont(text, TextId::kDynamicFont, m_logFont);
    CLedAreaPropertyGrid::AddColor(*this, text, TextId::kDynamicColor, &m_nColorIndex, 3);
    CPropertyGridItem* path = text->AddChild(CPropertyGridItem::kindText, TextId::kDynamicTextFile,
                                             LoadStr(TextId::kDynamicTextFile));
    path->BindString(&m_strSourcePath);
    // Typing a path would get round the reading and stamping in ChooseTextFile, so the text can be
    // changed only by the button added next.
    path->SetReadOnly(true);
    path->AddInplaceButton(TextId::kDynamicOpen, LoadStr(TextId::kDynamicOpen));
    text->Expand();

    CPropertyGridItem* files =
        category->AddChild(CPropertyGridItem::kindCategory, CLedAreaPropertyGrid::kIdFileList,
                           LoadStr(CLedAreaPropertyGrid::kIdFileList));
    CLedAreaPropertyGrid::AddFileListItems(*this, files);
    files->Expand();

    // Has to come after both categories were added, since it looks them up in the grid by id.
    ShowSourceCategories(grid);
    category->Expand();
}

int CLedDymanicObj::OnPropertyValueChanged(CPropertyGridItem* item)
{
    CLedAreaPropertyGrid::OnBaseValueChanged(*this, item);
    if (!item)
        return 1;
    switch (item->GetID()) {
    case TextId::kDynamicFont: m_logFont = item->GetFontValue(); break;
    case TextId::kDynamicColor: item->SetImageIndex(item->GetIntValue()); break;
    case CLedAreaPropertyGrid::kIdStayTime: {
        const int v = item->GetIntValue();
        if (std::clamp(v, 0, 255) != v)
            item->SetIntValue(std::clamp(v, 0, 255));
        break;
    }
    case TextId::kDynamicCheckInterval: {
        const int v = item->GetIntValue();
        // Keeps the check interval within 2 to 65535 seconds: 1 becomes 2 and 70000 becomes 65535.
        if (std::clamp(v, kMinInterval, kMaxInterval) != v)
            item->SetIntValue(std::clamp(v, kMinInterval, kMaxInterval));
        break;
    }
    case TextId::kDynamicFileType:
        ShowSourceCategories(item->GetGrid());
        // The main frame is optional; without one only the grid categories are switched.
        if (IMainFrame* frame = GetMainFrame())
            frame->ShowFileToolBar(m_nSourceKind);
        break;
    case TextId::kDynamicStart:
        // The label names what the button does next.
        item->SetStringValue(LoadStr(m_bAutoUpdate ? TextId::kDynamicStart : TextId::kDynamicStop));
        item->RefreshButtonText();
        m_bAutoUpdate = m_bAutoUpdate ? 0 : 1;
        EnableAutoUpdate(m_bAutoUpdate);
        break;
    default: break;
    }
    CLedAreaPropertyGrid::RefreshPreview(*this);
    return 1;
}

int CLedDymanicObj::OnPropertySelectionChanged(CPropertyGridItem* item)
{
    return CPlayListArea::SelectionChanged(*this, item);
}

int CLedDymanicObj::OnPropertyInplaceButton(CPropertyGridItem* item, int buttonId)
{
    if (buttonId == TextId::kDynamicOpen) {
        // The result is not needed: after a cancel the path is unchanged and the item simply gets
        // the same text again.
        ChooseTextFile();
        if (item)
            item->SetStringValue(m_strSourcePath);
    } else {
        CPlayListArea::InplaceButton(*this, item, buttonId);
    }
    CLedAreaPropertyGrid::RefreshPreview(*this);
    return 1;
}

// ---- Card data (the text body is CLedTextCardWriter's, the picture body the play list's)

CLedTextCardWriter::Params CLedDymanicObj::GetCardParams(int colorMode, int colorSwap, int align) const
{
    CLedTextCardWriter::Params p;
    p.name = m_strName;
    p.text = m_strText;
    p.multiLine = m_bMultiLine != 0;
    p.cardFont = m_bCardFont != 0;
    p.effect = m_nEffect;
    p.speed = m_nSpeed;
    p.stayTime = m_nStayTime;
    // The index passes through ShownColorIndex on the way out; the stored choice is not altered.
    p.colorIndex = ShownColorIndex(*this, m_nColorIndex);
    p.lineSpacing = 1;
    p.logFont = m_logFont.lf;
    p.SetFrame(CardFrame(align, colorMode, colorSwap));
    return p;
}

void CLedDymanicObj::WriteAreaHeader(CLedCardBuffer& buffer, uint32_t contentOffset, int align)
{
    // The header needs only sizes and the text settings from these parameters, so both colour
    // arguments are given as 0.
    const CLedTextCardWriter::Params p = GetCardParams(0, 0, align);
    if (m_nSourceKind != 0) {
        // Pictures fill the area inside the border: a width of 64 with a border of 1 gives 62. The
        // lower limit of 0 covers a border wider than the area.
        WriteHeaderRecord(buffer, contentOffset, align, std::max(p.width - 2 * p.border, 0));
        return;
    }
    // The last frame's width depends on how the text runs in its font, so it is measured from the
    // current text each time the header is written.
    const CLedFontMetric metric(p.logFont);
    WriteHeaderRecord(buffer, contentOffset, align, CLedTextCardWriter::LastFrameWidth(p, metric));
}

void CLedDymanicObj::BuildCardData(CLedCardBuffer& buffer, int colorMode, int colorSwap, int align)
{
    if (m_nSourceKind != 0) {
        // The play list writes the whole body for pictures; none of the text steps below apply to
        // it.
        CPlayListArea::BuildCardData(*this, false, buffer, colorMode, colorSwap, align);
        return;
    }
    const CLedTextCardWriter::Params p = GetCardParams(colorMode, colorSwap, align);
    const CLedFontMetric metric(p.logFont);
    // The check comes before anything is written here, so an area that does not pass gets neither
    // border nor text.
    if (!CLedTextCardWriter::CheckArea(buffer, p, metric))
        return;
    if (p.series == CARD_SERIES_K6 && m_bBorder)
        BuildBorderData(buffer, colorMode, colorSwap, align);
    // Writing the border can fail the buffer; the text body is then left out instead of being
    // added to incomplete data.
    if (!buffer.Failed())
        CLedTextCardWriter::WriteBody(buffer, p, &metric);
}
