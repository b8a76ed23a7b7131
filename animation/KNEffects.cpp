/*
 * Maps an effect id to the numbers and the class that produce it. Each row pairs a range, a start
 * and a step with a pointer to one instance of Create, so no driver is built until a caller has
 * the row from FindEffect and calls its create. The result is a CKNFrameImpl around the chosen
 * string type, whose Make takes its four numbers in the same order as the row. Since the numbers
 * stay outside the driver class, one class can serve several ids, for instance forwards and
 * backwards.
 */
#include "KNEffects.h"

#include "KNChar1.h"
#include "KNChar10.h"
#include "KNChar2.h"
#include "KNChar3.h"
#include "KNChar4.h"
#include "KNChar9.h"
#include "KNFrameImpl.h"
#include "KNString10.h"
#include "KNString11.h"
#include "KNString17.h"
#include "KNString2.h"
#include "KNString3.h"
#include "KNString4.h"
#include "KNString7.h"
#include "KNString8.h"
#include "KNString9.h"
#include "KNStringImpl16.h"
#include "KNStringImpl18.h"
#include "KNStringImpl19.h"
#include "KNStringImpl20.h"
#include "KNStringImpl21.h"

namespace {

// Each instance is a plain function with the signature of KNEffect::create, which lets rows with
// unrelated string types share one pointer type. The caller owns the driver it returns.
template <class String>
std::unique_ptr<IKNMaker> Create(const KNAnimParam& param)
{
    return std::make_unique<CKNFrameImpl<String>>(param);
}

// A plain container of characters (no track; the alignment moves the characters).
template <class Char>
using Container = CKNStringContainerImpl<Char, CKNBaseString, CNoneTrack, true>;
// Untracked and tracked instances of the container classes.
template <template <class, class, bool> class Impl, class Char>
using Plain = Impl<Char, CNoneTrack, true>;
// The flag is the opposite of the one in Plain: a real track goes with false, CNoneTrack with
// true.
template <template <class, class, bool> class Impl, class Char, class Track>
using Tracked = Impl<Char, Track, false>;

// A row's position is its id minus 1, so inserting or reordering rows changes what existing ids
// mean. A negative step needs a start at the upper end: 360 with step -10 runs down and passes 0
// on the 37th step. A driver going from one bound to the other takes range / step + 1 steps, so 0
// to 255 by 15 takes 18. CKNChar10 also looks at whether its delta is odd, so for it a step of 5
// or 10 can change more than the speed.
const KNEffect kEffects[kKNEffectCount] = {
    {0, 360, 0, 10, Create<CKNString2>},                                  // 1
    {0, 360, 0, 10, Create<CKNString3>},                                  // 2
    {0, 360, 360, -10, Create<CKNString3>},                               // 3
    {0, 360, 0, 10, Create<CKNString4>},                                  // 4
    {0, 360, 360, -10, Create<CKNString4>},                               // 5
    {0, 255, 0, 15, Create<CKNString7>},                                  // 6
    {0, 255, 255, -15, Create<CKNString7>},                               // 7
    {0, 100, 0, 10, Create<CKNString8>},                                  // 8
    {0, 100, 100, -10, Create<CKNString8>},                               // 9
    {0, 180, 180, -10, Create<CKNString9>},                               // 10
    {0, 100, 0, 10, Create<CKNString10>},                                 // 11
    {0, 100, 100, -10, Create<CKNString10>},                              // 12
    {0, 180, 180, -10, Create<CKNString11>},                              // 13
    {0, 300, 300, 10, Create<Container<CKNChar1>>},                       // 14
    {0, 360, 0, 20, Create<Container<CKNChar2>>},                         // 15
    {-50, 50, -50, 10, Create<Container<CKNChar3>>},                      // 16
    {0, 150, 50, 50, Create<Container<CKNChar4>>},                        // 17
    {0, 360, 0, 10, Create<Plain<CKNStringImpl16, CKNBaseChar>>},         // 18
    {0, 360, 360, -10, Create<Plain<CKNStringImpl16, CKNBaseChar>>},      // 19
    {0, 360, 0, 10, Create<CKNString17>},                                 // 20
    {0, 360, 360, -10, Create<CKNString17>},                              // 21
    {0, 360, 0, 10, Create<Plain<CKNStringImpl18, CKNBaseChar>>},         // 22
    {0, 360, 360, -10, Create<Plain<CKNStringImpl18, CKNBaseChar>>},      // 23
    {0, 360, 0, 5, Create<Plain<CKNStringImpl19, CKNBaseChar>>},          // 24
    {0, 360, 360, -5, Create<Plain<CKNStringImpl19, CKNBaseChar>>},       // 25
    {0, 360, 0, 10, Create<Plain<CKNStringImpl20, CKNBaseChar>>},         // 26
    {0, 360, 360, -10, Create<Plain<CKNStringImpl20, CKNBaseChar>>},      // 27
    {0, 360, 0, 10, Create<Plain<CKNStringImpl21, CKNChar2>>},            // 28
    {0, 360, 0, 5, Create<Plain<CKNStringImpl23, CKNChar10>>},            // 29
    {0, 360, 0, 10, Create<Plain<CKNStringImpl22, CKNChar9>>},            // 30
    {0, 360, 0, 5, Create<Container<CKNChar10>>},                         // 31
    {0, 360, 0, 10, Create<Container<CKNChar10>>},                        // 32
    {0, 360, 0, 10, Create<Container<CKNChar2>>},                         // 33
    {0, 360, 0, 10, Create<Tracked<CKNStringImpl23, CKNChar2, CTrack7>>}, // 34
    {0, 360, 0, 10, Create<Tracked<CKNStringImpl23, CKNChar9, CTrack2>>}, // 35
    {0, 360, 0, 10, Create<Tracked<CKNStringImpl23, CKNChar2, CTrack3>>}, // 36
    {0, 360, 0, 10, Create<Tracked<CKNStringImpl19, CKNChar2, CTrack4>>}, // 37
    {0, 360, 0, 10, Create<Tracked<CKNStringImpl18, CKNChar9, CTrack4>>}, // 38
    {0, 360, 0, 10, Create<Tracked<CKNStringImpl18, CKNChar9, CTrack5>>}, // 39
    {0, 360, 0, 10, Create<Tracked<CKNStringImpl24, CKNChar2, CTrack7>>}, // 40
    {0, 360, 0, 10, Create<Tracked<CKNStringImpl25, CKNChar2, CTrack7>>}, // 41
};

} // namespace

const KNEffect* FindEffect(int id)
{
    if (id < 1 || id > kKNEffectCount)
        return nullptr;
    // Id 1 is kEffects[0] and id 41 is kEffects[40]. The table is static, so the pointer stays
    // valid and must not be freed.
    return &kEffects[id - 1];
}
