#pragma once

#include "model/LedScreenObj.h"
#include "model/LedScreenObjList.h"
#include "model/ProjectCounters.h"

#include <QString>

class CArchive;

// The project: the list of screens (each with its programs and areas), the default
// screen parameters and the four counters, kept in one project file.
class CKorvelantisDoc
{
public:
    CKorvelantisDoc();
    ~CKorvelantisDoc();
    CKorvelantisDoc(const CKorvelantisDoc&) = delete;
    CKorvelantisDoc& operator=(const CKorvelantisDoc&) = delete;

    // A new project: one default screen with one program; the path is cleared.
    bool OnNewDocument();
    // Replaces the project by the file's. On failure (GetLastError says why) the
    // document holds a new project and the file is left as it was; closing then saves
    // over no existing file unless the user changed the project and chose to save.
    bool OnOpenDocument(const QString& path);
    // Writes the project to the file atomically (the old file stays on failure).
    bool OnSaveDocument(const QString& path);
    // Saves to the document's path (the project file when it has none), whatever the
    // modified flag says. After a failed open it saves over an existing file only when
    // the project was changed since and `userChoseSave` is set (the user was asked).
    // Returns whether it saved.
    bool OnCloseDocument(bool userChoseSave = false);
    // Whether closing would need the user's consent to save: an open failed, the project
    // was changed since, and the file closing would write exists.
    bool CloseNeedsConsent() const;
    // New and Open replace the project without asking.
    bool SaveModified();
    // The envelope: the screen list, the default screen's fields, the four counters.
    void Serialize(CArchive& ar);

    // Adds screen n (the list length + 1) of 480 x 64 with one program, at the head.
    CLedScreenObj* AddDefaultScreen();
    // The screen with a run-time id, or null when it no longer exists.
    CLedScreenObj* FindScreenById(int screenId) const;

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }
    QString GetTitle() const { return m_strTitle; }
    void SetTitle(const QString& title) { m_strTitle = title; }
    QString GetPathName() const { return m_strPathName; }
    void SetPathName(const QString& path) { m_strPathName = path; }
    QString GetLastError() const { return m_strLastError; }

    CLedScreenObjList m_listScreens;
    CLedScreenObj m_screenDefault;

private:
    void ClearContents();
    QString ClosePath() const;

    bool m_bModified = false;
    QString m_strTitle;
    QString m_strPathName;
    QString m_strLastError;
    bool m_bOpenFailed = false; // the last open failed: closing saves over no file unasked
};
