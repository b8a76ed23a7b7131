#pragma once

// Where an area stands on the card and how its pixels are packed, as every card writer takes
// it: filled once by the area (CLedAreaObj::CardFrame) and embedded in each writer's
// parameters, which add only what their kind draws. A writer reads the fields it needs.
struct CardAreaFrame
{
    int width = 0; // the area's size
    int height = 0;
    int border = 0; // border thickness (0 without border)
    int cardX = 0;  // the area's card x (content x is cardX + border)
    int y = 0;      // the area's y
    int series = 0; // the card series
    int colorMode = 0;
    int colorSwap = 0;
    int align = 16;

    // Takes a frame whole; the parameters it is embedded in keep the rest.
    void SetFrame(const CardAreaFrame& frame) { *this = frame; }
};
