#pragma once

#include "animation/Kinora.h"
#include <QImage>
#include <QString>
#include <vector>

// A parameter record for a small canvas: white 16-pixel text on black, delay 7.
tagKNAnimParam MakeParam(int effectId, const char16_t* text, int width = 64, int height = 24);

// The result of one KNToBitmaps call, owning the frames.
struct KNFrames
{
    explicit KNFrames(const tagKNAnimParam& param);
    ~KNFrames();
    KNFrames(const KNFrames&) = delete;
    KNFrames& operator=(const KNFrames&) = delete;

    const QImage& Image(int i) const { return *KN_BitmapImage(frames[i].m_hBitmap); }

    int result = 0;
    int count = -99;
    tagKNFrame* frames = nullptr;
};

// Whether any pixel of any frame differs from colour / equals colour.
bool AnyPixelOtherThan(const KNFrames& f, QRgb colour);
bool AnyPixelEqual(const KNFrames& f, QRgb colour);
