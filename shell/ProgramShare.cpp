/*
 * Copies programs between screens by decoding a fresh screen from clipboard bytes and moving its
 * programs into the target. The source screen itself is never touched, and the temporary one is
 * destroyed, emptied, when ShareInto returns.
 */
#include "shell/ProgramShare.h"

#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/LedScreenObjList.h"
#include "model/ObjHolder.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"
#include "shell/ObjClipboard.h"

#include <memory>

namespace ProgramShare {

QList<CLedScreenObj*> MarkedTargets(CLedScreenObjList& list, const CLedScreenObj* source)
{
    QList<CLedScreenObj*> targets;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if ((*it)->m_bTreeMark && *it != source)
            targets.append(*it);
    }
    return targets;
}

int MoveProgramsToScreen(CLedScreenObj& from, CLedScreenObj& target)
{
    int refused = 0;
    // Ends only when `from` is empty, so `from` and `target` must be different screens. Taking the
    // tail and adding at the head keeps the programs in their order.
    while (CLedProgramObj* program = from.m_programs.GetTail()) {
        from.m_programs.Detach(program);
        const int n = target.m_programs.GetCount();
        // With a limit of 8 and 6 programs present, four incoming ones give two additions,
        // numbered 6 and 7, and two refusals.
        if (n >= target.GetMaxProgramCount()) {
            delete program;
            ++refused;
            continue;
        }
        program->m_strName = LoadStr(TextId::kProgram) + QString::number(n);
        program->SetScreen(&target);
        program->m_bLocked = 0;
        program->AttachAreas();
        target.m_programs.AddHead(program);
    }
    return refused;
}

int ShareInto(const QByteArray& sourceData, CLedScreenObj& target, bool replace)
{
    int kind = -1;
    std::unique_ptr<CObjHolder> copy = CObjClipboard::Decode(sourceData, &kind, nullptr);
    // Checked before anything is deleted, so bad data costs the target nothing; it also makes the
    // cast below valid.
    if (!copy || kind != CObjClipboard::KindScreen)
        return -1;
    if (replace) {
        // Cleared first, so that it does not point at a program DeleteAll has destroyed.
        target.m_pLockedProgram = nullptr;
        target.m_programs.DeleteAll();
    }
    return MoveProgramsToScreen(static_cast<CLedScreenObj&>(*copy), target);
}

} // namespace ProgramShare
