/*
 * Registers one property page for each kind of object and connects the pages to what they share.
 * The lock runner is used by the program page and, through a starter function set on
 * CLedProgramObj, by the property grid. The picture and video pages are remembered so that the
 * dialog factory can be handed to them later. The destructor takes the starter back before the
 * page host goes.
 */
#include "pages/LedObjPropertyDlg.h"

#include "model/LedProgramObj.h"
#include "pages/LedObjPropertPic.h"
#include "pages/LedObjPropertyClock.h"
#include "pages/LedObjPropertyDamp.h"
#include "pages/LedObjPropertyDate.h"
#include "pages/LedObjPropertyDymanic.h"
#include "pages/LedObjPropertyNoise.h"
#include "pages/LedObjPropertyProgram.h"
#include "pages/LedObjPropertyScreen.h"
#include "pages/LedObjPropertyTemper.h"
#include "pages/LedObjPropertyText.h"
#include "pages/LedObjPropertyTime.h"
#include "pages/LedObjPropertyVideo.h"
#include "pages/LedProgramLockRunner.h"

CLedObjPropertyDlg::CLedObjPropertyDlg(QWidget* parent)
    : CLedPageHost(parent), m_pLockRunner(new CLedProgramLockRunner(this))
{
    setObjectName(QStringLiteral("propertyPages"));
    RegisterPage(LedPageKind::Screen, std::make_unique<CLedObjPropertyScreen>());
    // The host takes over the page, so the pointer is only borrowed. The cast is right as long as
    // the type matches the page made in the same statement.
    auto* program = static_cast<CLedObjPropertyProgram*>(
        RegisterPage(LedPageKind::Program, std::make_unique<CLedObjPropertyProgram>()));
    program->SetLockRunner(m_pLockRunner);
    RegisterPage(LedPageKind::Text, std::make_unique<CLedObjPropertyText>());
    m_pPicPage = static_cast<CLedObjPropertPic*>(
        RegisterPage(LedPageKind::Picture, std::make_unique<CLedObjPropertPic>()));
    RegisterPage(LedPageKind::Temperature, std::make_unique<CLedObjPropertyTemper>());
    RegisterPage(LedPageKind::Humidity, std::make_unique<CLedObjPropertyDamp>());
    RegisterPage(LedPageKind::Noise, std::make_unique<CLedObjPropertyNoise>());
    RegisterPage(LedPageKind::CountDown, std::make_unique<CLedObjPropertyTime>());
    RegisterPage(LedPageKind::Date, std::make_unique<CLedObjPropertyDate>());
    RegisterPage(LedPageKind::Dynamic, std::make_unique<CLedObjPropertyDymanic>());
    RegisterPage(LedPageKind::Clock, std::make_unique<CLedObjPropertyClock>());
    m_pVideoPage = static_cast<CLedObjPropertyVideo*>(
        RegisterPage(LedPageKind::Video, std::make_unique<CLedObjPropertyVideo>()));
    // The property grid's lock button goes through the same runner.
    CLedProgramObj::SetLockStarter([runner = m_pLockRunner](CLedProgramObj* p) { return runner->Start(p); });
}

// The starter holds a plain pointer to the runner and is kept outside this object, so it is
// cleared first: no lock can then start through it while the running ones are stopped.
CLedObjPropertyDlg::~CLedObjPropertyDlg()
{
    CLedProgramObj::SetLockStarter(nullptr);
    m_pLockRunner->StopAll();
}

void CLedObjPropertyDlg::SetDialogFactory(const CLedDialogFactory* factory)
{
    m_pPicPage->SetDialogFactory(factory);
    m_pVideoPage->SetDialogFactory(factory);
}

// Leaves the starter in place, so locks can be started again afterwards.
void CLedObjPropertyDlg::StopCommands()
{
    m_pLockRunner->StopAll();
}
