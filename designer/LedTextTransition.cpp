#include "designer/LedTextTransition.h"

#include "designer/LedAreaScreenPreview.h"

#include <initializer_list>

namespace {

bool OneOf(int value, std::initializer_list<int> values)
{
    for (int v : values) {
        if (v == value) {
            return true;
        }
    }
    return false;
}

} // namespace

CLedTextTransition CLedTextTransition::Entry(int series, int effect, int speed, int width, int height)
{
    const int base = BaseSteps(speed);
    CLedTextTransition t;
    t.steps = (width / 64) * base;
    if (series == 0) {
        if (effect == 46) {
            t.pages = Pages::PageThenBlack;
            t.steps = width / 2;
        } else if (OneOf(effect, {19, 20})) {
            t.steps = base * 10;
        } else if (OneOf(effect, {3, 4})) {
            t.pages = Pages::PushedPair;
        } else if (OneOf(effect, {5, 6})) {
            t.pages = Pages::PushedPair;
            t.steps = (height / 64) * base;
        }
    } else {
        if (OneOf(effect, {2, 3})) {
            t.pages = Pages::PushedPair;
        } else if (OneOf(effect, {4, 5})) {
            t.pages = Pages::PushedPair;
            t.steps = (height / 64) * base;
        } else if (OneOf(effect, {19, 24, 25})) {
            t.steps = width;
        } else if (OneOf(effect, {20, 21, 26, 27})) {
            t.steps = 2 * height;
        } else if (OneOf(effect, {28, 29})) {
            t.steps = 2 * width;
        } else if (OneOf(effect, {30, 31, 32, 33})) {
            t.steps = 16;
        } else if (OneOf(effect, {34, 35})) {
            t.steps = (height + width) / 2;
        }
    }
    // The routines that end on their first picture get the page first, so the page is what stays.
    if (CLedAreaScreenPreview::IsAccepted(series, effect) &&
        CLedAreaScreenPreview::EndsOnFirstPicture(CLedAreaScreenPreview::RoutineFor(series, effect))) {
        t.pages = Pages::PageThenBlack;
    }
    // Only the pushed pairs move on without a stay.
    t.continuous = t.pages == Pages::PushedPair;
    return t;
}
