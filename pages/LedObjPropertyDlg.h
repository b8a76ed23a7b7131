#pragma once

#include "forms/LedPageHost.h"

class CLedDialogFactory;
class CLedObjPropertPic;
class CLedObjPropertyProgram;
class CLedObjPropertyVideo;
class CLedProgramLockRunner;

// The strip of property pages beside the property grid: one page per kind of object, the one
// that fits the selected object shown. Screens, programs and text areas have their pages here;
// an object of another kind shows no page (and is still remembered). The host also runs the
// programs' lock commands, for the program page and for the property grid's lock button.
class CLedObjPropertyDlg : public CLedPageHost
{
    Q_OBJECT
public:
    explicit CLedObjPropertyDlg(QWidget* parent = nullptr);
    ~CLedObjPropertyDlg() override;

    CLedProgramLockRunner* LockRunner() const { return m_pLockRunner; }
    // Stops the lock commands still running (before the document's screens go).
    void StopCommands();
    // Where the pages' content editors come from (the picture page's rich-text and table editors,
    // the animation page's animated-text editor).
    void SetDialogFactory(const CLedDialogFactory* factory);
    CLedObjPropertPic* PicturePage() const { return m_pPicPage; }

private:
    CLedProgramLockRunner* m_pLockRunner;
    CLedObjPropertPic* m_pPicPage = nullptr;
    CLedObjPropertyVideo* m_pVideoPage = nullptr;
};
