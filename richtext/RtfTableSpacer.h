#pragma once

#include <QTextFrame>

// The empty blocks the document model keeps around a table: one in front of every table, and one
// after every table (where the text after the table goes). They belong to the model, not to the
// text: the RTF reader makes them again from the tables, and a page gives them no room.
class RtfTableSpacer
{
public:
    enum class Kind
    {
        None,           // a block of the text
        BeforeTable,    // empty, a table follows
        AfterTable,     // empty, a table came just before, more follows
        AfterLastTable, // empty, a table came just before, nothing follows in its frame
    };

    // What the block at `it` is; afterTable tells whether the item before it was a table.
    static Kind classify(const QTextFrame::iterator& it, bool afterTable);

    // The reader makes these again from the tables, so writing them would add paragraphs. An
    // empty block after a table with more text behind it is an empty paragraph of the text.
    static bool madeByReader(Kind kind) { return kind == Kind::BeforeTable || kind == Kind::AfterLastTable; }
    // These take no room on a page.
    static bool takesNoRoom(Kind kind) { return kind != Kind::None; }
};
