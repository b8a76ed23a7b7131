#pragma once

#include "carddata/BorderInfo.h"
#include "carddata/LedProgramCardWriter.h"
#include "model/LedAreaObjList.h"
#include "model/ObjHolder.h"
#include "platform/OleDateTime.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class CLedAreaObj;
class CLedScreenObj;

// One program of a screen: a page of areas the card shows for a while, with its
// play mode, date, time and weekday limits, a border around the screen, its lock
// flag and its areas.
class CLedProgramObj : public CObjHolder
{
    KORV_DECLARE_RUNTIME(CLedProgramObj)
public:
    CLedProgramObj(); // for loading
    explicit CLedProgramObj(const QString& name);
    ~CLedProgramObj() override;

    void Serialize(CArchive& ar) override;
    void FillPropertyGrid(CPropertyGrid* grid) override;
    int OnPropertyValueChanged(CPropertyGridItem* item) override;

    void SetScreen(CLedScreenObj* screen) { m_pScreen = screen; }
    bool HasNoAreas() const { return m_areas.IsEmpty(); }
    int CountAreasOfType(int typeCode) const;
    bool HasTemperatureArea() const;
    bool HasHumidityArea() const;
    // 0-based position from the head; the list length when absent.
    int GetAreaIndex(const CLedAreaObj* area) const;
    // Gives every area no preview window (not while the program is being destroyed).
    void DetachPreviewWindows();
    // Makes this program every area's parent and fits the areas to the screen.
    void AttachAreas();
    // Lists every overlapping pair of areas in m_strOverlap; true when there is one.
    bool HasOverlappingAreas();
    // Per-model limits of the screen.
    int GetMaxAreaCount() const;
    int GetMaxAreasOfType(int typeCode) const;
    // Sends the lock (or unlock, when locked) command through the screen: through the lock
    // starter when the application set one, else on this thread.
    void ToggleLock();
    // After the command for a program that was locked (wasLocked) or not: on success the
    // program takes the other state, the screen forgets a program locked before and the grid's
    // button shows the next command; a failure changes nothing.
    void FinishLock(int wasLocked, int result);
    // Starts the command for the program without waiting (true: started, FinishLock follows
    // on the interface thread; false: not started, the command is sent at once instead).
    using LockStarter = std::function<bool(CLedProgramObj* program)>;
    static void SetLockStarter(LockStarter starter);

    // Card records: when and how long the card plays the program, its header (the border
    // block) and its body (the areas; on series 1 and 2 their contents go to buffer2).
    void WriteProgramAttributes(CLedCardBuffer& buffer) const;
    void WriteProgramHeader(CLedCardBuffer& buffer, int colorMode, int colorSwap, int align) const;
    void BuildProgramData(CLedCardBuffer& buffer, CLedCardBuffer& buffer2, int colorMode, int colorSwap,
                          int cardModel) const;
    // USB folder export: the program's configuration, then one file per area (area0 for the
    // head of the list), in `folder`.
    tagUsbExportResult ExportUsbData(const QString& folder) override;
    // `folder`/config: index, play mode, play length or date, time and weekday bytes, area count.
    tagUsbExportResult WriteUsbConfig(const QString& folder) override;

    // The values of the attribute record.
    CLedProgramCardWriter::Attributes GetCardAttributes() const;
    // The order in which the body carries the areas (the list holds the newest first).
    QList<CLedAreaObj*> AreaOrder(int cardModel) const;

    std::weak_ptr<CPropertyGridItem> m_pLockButton; // the lock button of the grid
    int m_nPlayMode = PLAY_MODE_COUNT;
    int m_nPlayLength = 255; // seconds, 1 to 65535 (mode 0)
    int m_nPlayCount = 1;    // plays (mode 2)
    int m_bDateLimit = 0;
    int m_bTimeLimit = 0;
    CLedScreenObj* m_pScreen = nullptr; // owner; not saved
    int m_bLocked = 0;
    int m_bDestroying = 0;
    tagBorderInfo m_border; // m_bShow: the program's border is on
    COleDateTime m_dtStartDate;
    COleDateTime m_dtEndDate;
    COleDateTime m_dtStartTime;
    COleDateTime m_dtEndTime;
    int m_bWeekLimit = 0;
    int m_bWeekdays[7] = {1, 1, 1, 1, 1, 1, 1}; // Monday first
    CLedAreaObjList m_areas;
    QString m_strOverlap;
};
