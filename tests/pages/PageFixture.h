#pragma once

// The page strip on the offscreen platform over a screen with one program: the host with its
// pages made, recorded messages, and helpers to add areas and find a page's controls.
#include "common/TempHome.h"
#include "common/TestMessages.h"
#include "forms/DataExchange.h"
#include "forms/LedObjectPage.h"
#include "model/AreaPreviewWindow.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/LedTextObj.h"
#include "model/ModelClasses.h"
#include "model/ObjectChange.h"
#include "pages/LedObjPropertyBaseDlg.h"
#include "pages/LedObjPropertyDlg.h"
#include "platform/StringTable.h"

#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

// A preview window that records what it is asked to do.
struct RecordingPreview : IAreaPreviewWindow
{
    QStringList calls;
    void DrawContent() override {}
    void RefreshContent() override { calls << "refresh"; }
    void StartPlay(int) override { calls << "start"; }
    void StopPlay(int) override { calls << "stop"; }
    void FitToContent() override {}
    void SetCurrentFile(CLedFileItem*) override {}
    void SyncAreaRect(bool toArea) override { calls << (toArea ? "toArea" : "sync"); }
    void Invalidate() override { calls << "invalidate"; }
    QSize GetClientSize() const override { return {}; }
    void DetachArea() override {}
};

class PageFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterModelClasses();
        screen = std::make_unique<CLedScreenObj>(QStringLiteral("S"), 480, 64);
        screen->SetCardModel(40); // series 2: area borders
        screen->m_nColorType = 1;
        program = screen->AddNewProgram();
        host = std::make_unique<CLedObjPropertyDlg>();
        host->CreatePages();
        host->resize(700, 1000);
        host->show();
    }
    void TearDown() override
    {
        host.reset();
        screen.reset();
        SetObjectChangeHandler(nullptr);
        StringTable::ResetToBuiltin();
    }

    // A text area of the program at the rectangle as given (not fitted).
    CLedTextObj* AddText(const QString& name, int x, int y, int w, int h)
    {
        auto* text = new CLedTextObj(name, screen->m_nCardSeries);
        program->m_areas.AddHead(text);
        text->m_pProgram = program;
        text->m_nX = x;
        text->m_nY = y;
        text->m_nWidth = w;
        text->m_nHeight = h;
        return text;
    }
    template <typename T>
    T* Control(const char* name) const
    {
        CLedObjectPage* page = host->CurrentPage();
        return page ? page->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }

    TempHome home;
    CTestMessages user;
    QStringList& messages = user.told;
    std::unique_ptr<CLedScreenObj> screen;
    CLedProgramObj* program = nullptr;
    std::unique_ptr<CLedObjPropertyDlg> host;
};
