#pragma once

#include "comm/transport/LedLink.h"

#include <QByteArray>
#include <QString>
#include <memory>

class CLedAreaObj;
class CLedCardBuffer;
class CLedDymanicObj;
class CLedScreenObj;

// One partial update of a dynamic area, as the watcher sends it: made on the owner's
// thread from a copy of the area's screen, so the compile on the watcher's thread reads
// nothing that the interface may change or delete. Holds how the card is reached, the
// area's index on the card and the copy to compile.
class CLedDynamicUpdate
{
public:
    // Null when the area has no program or screen, or the copy cannot be made.
    static std::unique_ptr<CLedDynamicUpdate> Make(const CLedDymanicObj& area);
    ~CLedDynamicUpdate();

    // The area's index in the program data the card holds: its position in the order in
    // which the program compiles its areas for the screen's model.
    static int CardAreaIndex(const CLedDymanicObj& area);

    const CLedLink& Link() const { return m_link; }
    int AreaIndex() const { return m_nAreaIndex; }
    const QString& AreaName() const { return m_strAreaName; }
    // The 12-byte header: the card address of the link (the screen number on serial lines,
    // 1 on networks), the screen's colour, size and card type, and the area index.
    QByteArray Header() const;
    // Compiles the area and frames it into `buffer` (any thread); false when the compile
    // failed.
    bool BuildData(CLedCardBuffer& buffer) const;

private:
    CLedDynamicUpdate() = default;

    CLedLink m_link;
    int m_nAreaIndex = 0;
    QString m_strAreaName;
    std::unique_ptr<CLedScreenObj> m_pScreen; // the copy
    CLedAreaObj* m_pArea = nullptr;           // in the copy
};
