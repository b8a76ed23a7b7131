#pragma once

#include "KNFont.h"
#include <vector>

// One character of a text (a whole code point) and the width of the text up to and including it.
struct KNCharPlace
{
    QString text;
    double prefixWidth = 0;
};

// Splits text into its characters and measures their prefixes in one layout of the whole text.
std::vector<KNCharPlace> LayOutChars(const QString& text, const CKNFont& font);
