#pragma once

#include <QSize>
#include <QString>
#include <memory>

class CLedBitmapList;

// What the frame lists need of the table renderer: it loads a ".grid" file, divides the
// table into pages of the page height, renders every page at the page size and adds the
// pages at the head of the list (the last page ends at the head). The table library
// implements it and registers a factory; until one is registered a table file renders
// no pages and reports that tables cannot be rendered.
class IGridDecode
{
public:
    virtual ~IGridDecode() = default;
    // False with a reason (naming the file) when the file could not be rendered.
    virtual bool Decode(const QString& path, const QSize& page, CLedBitmapList& list, QString* error) = 0;
};

using GridDecodeFactory = std::unique_ptr<IGridDecode> (*)();

// Registers the table renderer (null: none). Any thread may render with it afterwards.
void SetGridDecodeFactory(GridDecodeFactory factory);
// A new renderer, or null when none is registered.
std::unique_ptr<IGridDecode> MakeGridDecode();
