/*
 * Sorts a block by its neighbours: the following item is looked up here, while the caller
 * remembers the one before.
 */
#include "RtfTableSpacer.h"

#include <QTextBlock>
#include <QTextTable>

RtfTableSpacer::Kind RtfTableSpacer::classify(const QTextFrame::iterator& it, bool afterTable)
{
    const QTextBlock block = it.currentBlock();
    // An empty block still has length 1, its paragraph separator.
    if (!block.isValid() || block.length() > 1)
        return Kind::None;
    QTextFrame::iterator next = it;
    ++next;
    if (!next.atEnd() && qobject_cast<QTextTable*>(next.currentFrame()))
        return Kind::BeforeTable;
    if (afterTable)
        return next.atEnd() ? Kind::AfterLastTable : Kind::AfterTable;
    return Kind::None;
}
