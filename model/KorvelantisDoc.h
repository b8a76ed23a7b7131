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
    // document holds a new project and the file is left as it was.
    bool OnOpenDocument(const QString& path);
    // Writes the project to the file atomically (the old file stays on failure).
    bool OnSaveDocument(const QString& path);
    // Closing: an unmodified project writes nothing; a modified one is saved to its path,
    // or, when it has none (a new project, or the stand-in after a failed open), to a new
    // name in the project folder (NewProjectPath), so it never replaces another project's
    // file. False only when a save failed (GetLastError says why).
    bool OnCloseDocument();
    // The first of project.kvp, project2.kvp, project3.kvp ... in the project folder that no
    // file holds yet.
    static QString NewProjectPath();
    // Clears the modified flag; the main window asks about saving before New and Open.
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

    bool m_bModified = false;
    QString m_strTitle;
    QString m_strPathName;
    QString m_strLastError;
};
