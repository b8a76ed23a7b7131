#pragma once

#include "model/LedAreaObj.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"

#include <QString>
#include <memory>

// A screen of a card model with one program, to which areas are added as the screen
// tree adds them (at the head) and bound to it without refitting.
struct ScreenFixture
{
    explicit ScreenFixture(int model, int width = 480, int height = 64, int colorType = 0)
        : screen(std::make_unique<CLedScreenObj>(QStringLiteral("屏1"), width, height))
    {
        screen->SetCardModel(model);
        screen->m_nColorType = colorType;
        program = screen->AddNewProgram();
    }

    template <class T>
    T* Add(T* area, int x, int y, int width, int height, CLedProgramObj* to = nullptr)
    {
        CLedProgramObj* p = to ? to : program;
        p->m_areas.AddHead(area);
        area->m_pProgram = p;
        area->m_nX = x;
        area->m_nY = y;
        area->m_nWidth = width;
        area->m_nHeight = height;
        return area;
    }

    std::unique_ptr<CLedScreenObj> screen;
    CLedProgramObj* program = nullptr;
};
