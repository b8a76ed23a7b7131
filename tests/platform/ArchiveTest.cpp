/*
 * Pins the binary format of CArchive byte by byte and checks how reading ends on bad input. Test
 * lambdas run through two helpers: store gathers what a lambda writes, and load plays bytes back
 * and demands that none are left over. One table of known encodings drives both directions; later
 * tests cover shared objects, ownership, damaged and shortened data, 8-bit text and buffering.
 * Classes and objects share one run of numbers within an archive, starting at 1, and back
 * references use those numbers. CFakeLeaf::s_live must return to 0 once an archive and the owners
 * of its objects are gone.
 */
#include "FakeClasses.h"

#include "platform/Archive.h"
#include "platform/OleDateTime.h"
#include "platform/Time.h"

#include <QBuffer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The blanks only group fields for the reader. Multi-byte numbers are written as they lie in the
// stream, low byte first, so 0x1234 is "3412".
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

QByteArray store(const std::function<void(CArchive&)>& write)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    {
        // The block ends the archive's life before the bytes are returned. Flush hands over what
        // is still buffered and reports a failed write by throwing.
        CArchive ar(&buf, CArchive::store);
        write(ar);
        ar.Flush();
    }
    return bytes;
}

// Unread bytes fail the check, so a reader that takes too few is caught even when its values are
// right. The archive lives until this function returns, which keeps unclaimed objects valid
// throughout the lambda.
void load(const QByteArray& bytes, const std::function<void(CArchive&)>& read)
{
    QByteArray copy = bytes;
    QBuffer buf(&copy);
    buf.open(QIODevice::ReadOnly);
    CArchive ar(&buf, CArchive::load);
    read(ar);
    EXPECT_EQ(ar.BytesLeft(), 0);
}

// A string of n 'A' characters and its UTF-16LE bytes.
QString manyA(int n)
{
    return QString(n, QLatin1Char('A'));
}
QByteArray manyAUtf16(int n)
{
    // U+0041 with its low byte first, so n characters give 2n bytes.
    return hex("4100").repeated(n);
}

// The header of a new CFakeLeaf class record and of a new CFakeNode class record.
const char* kLeafClass = "ffff 0000 0900 4346616b654c656166"; // "CFakeLeaf"
// ffff announces a new class, 0000 is its schema, 0900 the name length 9, and nine ASCII bytes
// follow.
const char* kNodeClass = "ffff 0000 0900 4346616b654e6f6465"; // "CFakeNode"

// Objects 1..0x7FFE filled with leaves: class CFakeLeaf is number 1, its leaves 2..0x7FFE.
constexpr int kFillerLeaves = 0x7FFD;
QByteArray fillerLeaves()
{
    QByteArray b = hex(kLeafClass) + hex("00000000");
    // 0180 is 0x8001: the high bit asks for a new object and the low bits name its class, number
    // 1. The first record used numbers 1 and 2, so these 0x7FFC records end at 0x7FFE.
    b += hex("0180 00000000").repeated(kFillerLeaves - 1);
    return b;
}

// One known encoding. Writing and reading use separate archives, so the numbering starts afresh
// for each.
struct Golden
{
    const char* name;
    QByteArray bytes;
    std::function<void(CArchive&)> write; // null: an encoding that is only read
    std::function<void(CArchive&)> read;  // reads and checks the values
};

std::vector<Golden> goldenTable()
{
    std::vector<Golden> t;
    // The inner lambdas run long after this helper has returned, so they hold v by value.
    auto value = [&](const char* name, const char* bytes, auto v) {
        using T = decltype(v);
        t.push_back({name, hex(bytes), [v](CArchive& ar) { ar << v; },
                     [v](CArchive& ar) {
                         T r{};
                         ar >> r;
                         EXPECT_EQ(r, v);
                     }});
    };
    // The argument's type picks the operator and so the width: -2 takes one byte here, two as
    // int16_t and four as int32_t.
    value("int8", "fe", int8_t(-2));
    value("uint8", "ab", uint8_t(0xAB));
    value("int16", "feff", int16_t(-2));
    value("uint16", "3412", uint16_t(0x1234));
    value("int32", "feffffff", int32_t(-2));
    value("uint32 colour", "ff000000", uint32_t(0x0000FF));
    value("int64", "efcdab8967452301", int64_t(0x0123456789ABCDEFLL));
    value("qint64", "feffffffffffffff", qint64(-2));
    value("double", "000000000000f83f", 1.5);

    // Counts up to 0xFFFE fit in 16 bits. ffff is the escape to a 32-bit count, so 0xFFFF itself
    // needs the long form.
    auto count = [&](const char* name, const char* bytes, uint32_t n) {
        t.push_back({name, hex(bytes), [n](CArchive& ar) { ar.WriteCount(n); },
                     [n](CArchive& ar) { EXPECT_EQ(ar.ReadCount(0), n); }});
    };
    count("count 0", "0000", 0);
    count("count 0xFFFE", "feff", 0xFFFE);
    count("count 0xFFFF escaped", "ffff ffff0000", 0xFFFF);
    count("count 0x12345 escaped", "ffff 45230100", 0x12345);

    // After the mark fffeff comes the length in UTF-16 units: one byte up to 0xFE, ff and 16 bits
    // up to 0xFFFD, then ff ffff and 32 bits. 0xFFFE cannot use the 16-bit form, because ff feff
    // would be the mark itself.
    auto string = [&](const char* name, QByteArray bytes, QString s) {
        t.push_back({name, bytes, [s](CArchive& ar) { ar << s; },
                     [s](CArchive& ar) {
                         QString r;
                         ar >> r;
                         EXPECT_EQ(r, s);
                     }});
    };
    string("empty string", hex("fffeff 00"), QString());
    string("string AB", hex("fffeff 02 4100 4200"), QStringLiteral("AB"));
    string("Chinese string", hex("fffeff 02 8282 ee76"), QStringLiteral("节目"));
    string("string 0xFE", hex("fffeff fe") + manyAUtf16(0xFE), manyA(0xFE));
    string("string 0xFF", hex("fffeff ff ff00") + manyAUtf16(0xFF), manyA(0xFF));
    string("string 0xFFFD", hex("fffeff ff fdff") + manyAUtf16(0xFFFD), manyA(0xFFFD));
    string("string 0xFFFE", hex("fffeff ff ffff feff0000") + manyAUtf16(0xFFFE), manyA(0xFFFE));

    // Without the mark the length counts bytes: 04 covers four bytes that decode to two
    // characters. There is no writer, since strings are stored in the Unicode form.
    auto readString = [&](const char* name, QByteArray bytes, QString s) {
        t.push_back({name, bytes, nullptr, [s](CArchive& ar) {
                         QString r;
                         ar >> r;
                         EXPECT_EQ(r, s);
                     }});
    };
    readString("8-bit GB18030 string", hex("04 d6d0 cec4"), QStringLiteral("中文"));
    readString("8-bit string, 16-bit length", hex("ff 0300 414243"), QStringLiteral("ABC"));
    readString("8-bit string, 32-bit length", hex("ff ffff 02000000 4142"), QStringLiteral("AB"));

    t.push_back({"date-time", hex("00000000 0000000000000440"), [](CArchive& ar) { ar << COleDateTime(2.5); },
                 [](CArchive& ar) {
                     // Starts with another value and an invalid status, so the read has to replace
                     // both.
                     COleDateTime d(9.0, COleDateTime::invalid);
                     ar >> d;
                     EXPECT_EQ(d, COleDateTime(2.5));
                 }});
    t.push_back({"date-time invalid", hex("01000000 0000000000000000"),
                 [](CArchive& ar) { ar << COleDateTime(0.0, COleDateTime::invalid); },
                 [](CArchive& ar) {
                     COleDateTime d;
                     ar >> d;
                     EXPECT_EQ(d.m_status, COleDateTime::invalid);
                 }});
    // The value has only bit 32 set, so a reader that kept just the low 32 bits would return 0.
    t.push_back({"time 64-bit", hex("0a000080 0000000001000000"),
                 [](CArchive& ar) { ar << CTime(0x100000000LL); },
                 [](CArchive& ar) {
                     CTime v;
                     ar >> v;
                     EXPECT_EQ(v.GetTime(), 0x100000000LL);
                 }});
    // The short form is signed: ffffffff reads as -1, not 4294967295.
    t.push_back({"time plain 32-bit", hex("ffffffff"), nullptr, [](CArchive& ar) {
                     CTime v;
                     ar >> v;
                     EXPECT_EQ(v.GetTime(), -1);
                 }});

    t.push_back({"null reference", hex("0000"), [](CArchive& ar) { ar.WriteObject(nullptr); },
                 [](CArchive& ar) { EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(CFakeLeaf)), nullptr); }});

    // New class with its object, new object of a known class, back reference, null.
    t.push_back({"object references", hex(kLeafClass) + hex("07000000  0180 08000000  0200  0000"),
                 [](CArchive& ar) {
                     // The class takes number 1, a takes 2 and b takes 3. Writing a again
                     // therefore emits only 0200, without its value.
                     CFakeLeaf a(7), b(8);
                     ar.WriteObject(&a);
                     ar.WriteObject(&b);
                     ar.WriteObject(&a);
                     ar.WriteObject(nullptr);
                 },
                 [](CArchive& ar) {
                     std::unique_ptr<CFakeLeaf> a(ar.ReadOwnedObjectAs<CFakeLeaf>());
                     std::unique_ptr<CFakeLeaf> b(ar.ReadOwnedObjectAs<CFakeLeaf>());
                     ASSERT_TRUE(a && b);
                     EXPECT_EQ(a->value, 7);
                     EXPECT_EQ(b->value, 8);
                     // The repeat is only borrowed, since a already owns the object and a second
                     // claim would throw.
                     EXPECT_EQ(ar.ReadObjectAs<CFakeLeaf>(), a.get());
                     EXPECT_EQ(ar.ReadObjectAs<CFakeLeaf>(), nullptr);
                 }});

    // Past 0x7FFE: the class CFakeNode gets number 0x7FFF (its first record carries no number),
    // its object 0x8000; a second node refers to class 0x7FFF and a back reference to 0x8000,
    // both through the big tag.
    t.push_back({"big tags",
                 fillerLeaves() + hex(kNodeClass) + hex("fffeff 00 0000 0000") + // node 0x8000
                     hex("ff7f ff7f0080") + hex("fffeff 00 0000 0000") +         // node 0x8001
                     hex("ff7f 00800000") + hex("0200"),                         // back refs
                 [](CArchive& ar) {
                     // The leaves must stay alive together. The archive knows an object by its
                     // address, so a new leaf at a freed one's address would be written as a back
                     // reference.
                     std::vector<std::unique_ptr<CFakeLeaf>> leaves;
                     for (int i = 0; i < kFillerLeaves; ++i) {
                         leaves.push_back(std::make_unique<CFakeLeaf>(0));
                         ar.WriteObject(leaves.back().get());
                     }
                     // In the big tag, ff7f is followed by 32 bits whose top bit asks for a new
                     // object: ff7f0080 is 0x80007FFF, a new object of class 0x7FFF, while
                     // 00800000 is a reference to 0x8000.
                     CFakeNode n1, n2;
                     ar.WriteObject(&n1);
                     ar.WriteObject(&n2);
                     ar.WriteObject(&n1);
                     // The first leaf is number 2, so even this late in the archive it gets the
                     // short tag 0200.
                     ar.WriteObject(leaves.front().get());
                 },
                 [](CArchive& ar) {
                     for (int i = 0; i < kFillerLeaves; ++i)
                         ASSERT_NE(ar.ReadObject(RUNTIME_CLASS(CFakeLeaf)), nullptr);
                     CObject* n1 = ar.ReadObject(RUNTIME_CLASS(CFakeNode));
                     CObject* n2 = ar.ReadObject(RUNTIME_CLASS(CFakeNode));
                     EXPECT_NE(n1, n2);
                     EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(CFakeNode)), n1);
                     EXPECT_NE(ar.ReadObject(RUNTIME_CLASS(CFakeLeaf)), nullptr);
                 }});
    return t;
}

} // namespace

// Reading starts from the table's bytes, not from those just written, so a writer and a reader
// that agree on a wrong format still fail.
TEST(Archive, GoldenEncodings)
{
    for (const Golden& g : goldenTable()) {
        SCOPED_TRACE(g.name);
        if (g.write) {
            const QByteArray written = store(g.write);
            EXPECT_EQ(written.size(), g.bytes.size());
            // Compared as a bool so that a failure prints 64 bytes at most, not the whole of a
            // large case.
            EXPECT_TRUE(written == g.bytes) << written.left(64).toHex(' ').constData();
        }
        load(g.bytes, g.read);
        EXPECT_EQ(CFakeLeaf::s_live, 0);
    }
}

TEST(Archive, NodeRoundTripKeepsSharedObjects)
{
    // A link written before the list it belongs to: the list's back reference claims the object.
    auto node = std::make_unique<CFakeNode>();
    node->name = QStringLiteral("屏");
    auto* leaf = new CFakeLeaf(5);
    node->children.emplace_back(leaf);
    node->children.emplace_back(new CFakeLeaf(6));
    node->link = leaf;
    const QByteArray bytes = store([&](CArchive& ar) {
        // The leaf becomes object 2, after its class. When the node is written next, its first
        // child and its link are both just 0200.
        ar.WriteObject(leaf);
        ar.WriteObject(node.get());
    });
    // Frees the written leaves, which would otherwise still count in the last check.
    node.reset();
    load(bytes, [](CArchive& ar) {
        // Borrowed at first; reading the node's children then claims this same object, so n owns
        // it from there on.
        CFakeLeaf* first = ar.ReadObjectAs<CFakeLeaf>();
        std::unique_ptr<CFakeNode> n(ar.ReadOwnedObjectAs<CFakeNode>());
        ASSERT_TRUE(n);
        EXPECT_EQ(n->name, QStringLiteral("屏"));
        ASSERT_EQ(n->children.size(), 2u);
        EXPECT_EQ(n->children[0].get(), first);
        EXPECT_EQ(n->link, first);
        EXPECT_EQ(static_cast<CFakeLeaf*>(n->children[1].get())->value, 6);
    });
    EXPECT_EQ(CFakeLeaf::s_live, 0);
}

TEST(Archive, UnclaimedObjectsAreDeletedWithTheArchive)
{
    load(hex(kLeafClass) + hex("01000000"), [](CArchive& ar) {
        EXPECT_NE(ar.ReadObject(RUNTIME_CLASS(CFakeLeaf)), nullptr);
        // Nobody claimed the leaf, so the archive keeps it until load returns and then deletes it.
        EXPECT_EQ(CFakeLeaf::s_live, 1);
    });
    EXPECT_EQ(CFakeLeaf::s_live, 0);
}

namespace {
struct Malformed
{
    const char* name;
    QByteArray bytes;
    CArchiveException::Cause cause;
    std::function<void(CArchive&)> read;
};

// Claims the node, so a successful read frees it here. When the read throws, no owner exists yet
// and the cleanup falls to the archive.
void readNode(CArchive& ar)
{
    std::unique_ptr<CObject> n(ar.ReadOwnedObject(RUNTIME_CLASS(CFakeNode)));
}

// A node "AB" with a leaf child, a nested node child holding a leaf, and a link to the first leaf.
QByteArray smallArchive()
{
    // Numbers run in writing order: node class 1, root 2, leaf class 3, first leaf 4, inner node
    // 5, its leaf 6. The root's link is thus a back reference to 4. The children are on the heap
    // because their parent deletes them.
    return store([](CArchive& ar) {
        CFakeNode node;
        node.name = QStringLiteral("AB");
        auto* leaf = new CFakeLeaf(3);
        node.children.emplace_back(leaf);
        auto* inner = new CFakeNode;
        inner->children.emplace_back(new CFakeLeaf(4));
        node.children.emplace_back(inner);
        node.link = leaf;
        ar.WriteObject(&node);
    });
}
} // namespace

TEST(Archive, MalformedInputFailsCleanly)
{
    using E = CArchiveException;
    // The class is number 1 and the node number 2, with an empty name. Rows that append to this go
    // on with the child count, the children and the link.
    const QByteArray node = hex(kNodeClass) + hex("fffeff 00");
    // Each row names the cause it must raise. In "huge count", 0xFFFFFF children are announced
    // with two bytes to come, which must give badLength and not run on to endOfFile.
    const std::vector<Malformed> table = {
        {"schema 1", hex("ffff 0100 0900 4346616b654e6f6465"), E::badSchema, readNode},
        {"unknown class", hex("ffff 0000 0500 434e6f7065"), E::badClass, readNode},
        {"class name not ASCII", hex("ffff 0000 0200 e4b8"), E::badClass, readNode},
        {"wrong kind", hex(kLeafClass) + hex("00000000"), E::badClass, readNode},
        {"wrong kind on back reference", node + hex("0000 0200"), E::badClass, readNode},
        {"child claimed twice", node + hex("0200") + hex(kLeafClass) + hex("00000000 0400"), E::ownedTwice,
         readNode},
        {"claim of an object being read", node + hex("0100 0200"), E::ownedTwice, readNode},
        {"second claim at top level", hex(kLeafClass) + hex("00000000 0200"), E::ownedTwice,
         [](CArchive& ar) {
             // Both reads reach leaf number 2. A second claim would leave two owners deleting one
             // object, so it must throw; unwinding then frees the first.
             std::unique_ptr<CObject> a(ar.ReadOwnedObject(nullptr));
             std::unique_ptr<CObject> b(ar.ReadOwnedObject(nullptr));
         }},
        {"back reference never read", hex("0500"), E::badIndex, readNode},
        {"class reference never read", hex("0180"), E::badIndex, readNode},
        {"object reference to a class", hex(kLeafClass) + hex("00000000 0100"), E::badIndex,
         [](CArchive& ar) {
             // The first read takes in class 1 and leaf 2. The second meets 0100, which names the
             // class and not an object.
             ar.ReadObject(nullptr);
             ar.ReadObject(nullptr);
         }},
        {"big tag zero", hex("ff7f 00000000"), E::badIndex, readNode},
        {"huge string length", node.left(node.size() - 4) + hex("fffeff ff ffff ffffff7f 4100"), E::badLength,
         readNode},
        {"huge 8-bit string", hex("ff fffe 41"), E::badLength,
         [](CArchive& ar) {
             // The 16-bit length is 0xFEFF, but a single byte follows.
             QString s;
             ar >> s;
         }},
        {"huge count", node + hex("ffff ffffff00 0000"), E::badLength, readNode},
        {"huge class name", hex("ffff 0000 ffff 41"), E::badClass, readNode},
        {"empty", QByteArray(), E::endOfFile, readNode},
        {"nested without end", node + hex("0100") + hex("0180 fffeff00 0100").repeated(300), E::generic,
         readNode},
    };
    for (const Malformed& m : table) {
        SCOPED_TRACE(m.name);
        QByteArray copy = m.bytes;
        QBuffer buf(&copy);
        buf.open(QIODevice::ReadOnly);
        try {
            // Made inside the try block, so the archive is already destroyed when the handler runs
            // and the leaf count can be checked after it.
            CArchive ar(&buf, CArchive::load);
            m.read(ar);
            ADD_FAILURE() << "no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, m.cause) << e.what();
            EXPECT_STRNE(e.what(), "");
        }
        EXPECT_EQ(CFakeLeaf::s_live, 0);
    }
}

TEST(Archive, TruncatedAtEveryCutFailsCleanly)
{
    const QByteArray full = smallArchive();
    // Proves that the uncut archive loads, so each failure below comes from the cut alone.
    load(full, readNode);
    for (int cut = 0; cut < full.size(); ++cut) {
        SCOPED_TRACE(cut);
        QByteArray part = full.left(cut);
        QBuffer buf(&part);
        buf.open(QIODevice::ReadOnly);
        try {
            CArchive ar(&buf, CArchive::load);
            readNode(ar);
            ADD_FAILURE() << "no exception";
        } catch (const CArchiveException& e) {
            // Which cause applies depends on the place of the cut: a length larger than the rest
            // can be refused at once, while other fields simply run out.
            EXPECT_TRUE(e.m_cause == CArchiveException::endOfFile ||
                        e.m_cause == CArchiveException::badLength)
                << e.what();
        }
        EXPECT_EQ(CFakeLeaf::s_live, 0);
    }
}

TEST(Archive, BufferedReadsCountBytesLeft)
{
    const QByteArray bytes = store([](CArchive& ar) {
        for (int i = 0; i < 40000; ++i)
            ar << int32_t(i);
    });
    load(bytes, [](CArchive& ar) {
        EXPECT_EQ(ar.BytesLeft(), 160000);
        for (int i = 0; i < 40000; ++i) {
            int32_t v = 0;
            ar >> v;
            ASSERT_EQ(v, i);
            // A hundred values of four bytes have been taken by now. Bytes read ahead into the
            // buffer but not yet handed out must still count as left.
            if (i == 99) {
                EXPECT_EQ(ar.BytesLeft(), 160000 - 400);
            }
        }
    });
}

TEST(Archive, WriteFaultIsReported)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    CArchive ar(&buf, CArchive::store);
    // The device is open for reading only, yet this must not throw: the four bytes wait in the
    // buffer, and the fault shows at Flush.
    ar << int32_t(1);
    EXPECT_THROW(ar.Flush(), CArchiveException);
}

// 8-bit strings of old files are in the legacy code page. A multi-byte sequence that the
// string leaves unfinished keeps a replacement character instead of vanishing.
TEST(Archive, EightBitStringsKeepEveryByte)
{
    // In the five-byte row, d6d0 is one character; 81 30 81 lacks its fourth byte, so each 81
    // becomes U+FFFD while 30 stays the digit 0.
    const struct
    {
        const char* bytes; // the length form without the Unicode mark, then the characters
        const char16_t* text;
    } table[] = {
        {"01 41", u"A"},
        {"02 d6d0", u"\u4e2d"},
        {"04 d6d0 cec4", u"\u4e2d\u6587"},
        {"02 41 d6", u"A\ufffd"}, // a lone lead byte at the end
        {"01 d6", u"\ufffd"},
        {"05 d6d0 8130 81", u"\u4e2d\ufffd0\ufffd"}, // four-byte sequences cut short
        {"00", u""},
        {"ff 0300 41 42 d6", u"AB\ufffd"}, // the 16-bit length form
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.bytes);
        // The integer 42 follows directly. A decoder that completed a lone d6 with the next byte
        // would eat its 2a and spoil the value.
        load(hex(row.bytes) + hex("2a000000"), [&](CArchive& ar) {
            QString s;
            int32_t after = 0;
            ar >> s >> after;
            EXPECT_EQ(s, QString::fromUtf16(row.text));
            EXPECT_EQ(after, 42); // the string took exactly its own bytes
        });
    }
}

namespace {
// A memory device that counts how often its size is asked for (for a file, a system call).
class SizeCountingBuffer : public QBuffer
{
public:
    using QBuffer::QBuffer;
    qint64 size() const override
    {
        ++calls;
        return QBuffer::size();
    }
    // Mutable because size() is const and still has to count.
    mutable int calls = 0;
};
} // namespace

TEST(Archive, DeviceSizeIsTakenOnce)
{
    QByteArray bytes = store([](CArchive& ar) {
        for (int i = 0; i < 2000; ++i) {
            ar << QStringLiteral("area %1").arg(i);
            ar.WriteCount(uint32_t(i % 7));
        }
    });
    // Made over an open device, and over one that is opened only after the archive is made.
    for (bool openFirst : {true, false}) {
        SCOPED_TRACE(openFirst ? "opened first" : "opened later");
        SizeCountingBuffer buf(&bytes);
        // Declared after the buffer, so the archive is destroyed first and its device outlives it.
        std::unique_ptr<CArchive> ar;
        if (openFirst)
            buf.open(QIODevice::ReadOnly);
        ar = std::make_unique<CArchive>(&buf, CArchive::load);
        if (!openFirst)
            buf.open(QIODevice::ReadOnly);
        for (int i = 0; i < 2000; ++i) {
            QString s;
            *ar >> s;
            ASSERT_EQ(s, QStringLiteral("area %1").arg(i));
            ASSERT_EQ(ar->ReadCount(0), uint32_t(i % 7));
        }
        // Asked before the calls are counted, so a size request made by BytesLeft would show too.
        // Asking once per string would give thousands of calls.
        EXPECT_EQ(ar->BytesLeft(), 0);
        EXPECT_LE(buf.calls, 1);
    }
}
