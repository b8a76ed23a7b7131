// The data-centre message and the frames of our GPRS links, byte for byte.
#include "comm/gprs/DccMessage.h"
#include "comm/gprs/LedRelayFrame.h"
#include "comm/gprs/LedRelayFrameReader.h"
#include "sim/SimCommandRun.h"

#include <gtest/gtest.h>

namespace {

// A message laid out by hand from the record's table: id at 0, type at 32, 0 at 33, length
// little-endian at 34, data from 36.
QByteArray HandMessage(const QByteArray& id, int type, const QByteArray& data)
{
    // The size is 36 bytes ahead of the data plus 1492 bytes of data room. Filling with zeros
    // supplies the id's terminator, byte 33 and the unused tail. Each later replace swaps equal
    // lengths, so the record stays 1528 bytes as long as the data fits.
    QByteArray b(1528, '\0');
    b.replace(0, id.size(), id);
    b[32] = char(type);
    // Low byte first: a length of 1492 is 0x05D4, giving D4 at 34 and 05 at 35.
    b[34] = char(data.size() & 0xFF);
    b[35] = char(data.size() >> 8);
    b.replace(36, data.size(), data);
    return b;
}

QByteArray Pattern(int n)
{
    QByteArray b(n, '\0');
    // 13 is odd, so the values (5, 18, 31, ...) run through all 256 bytes before they repeat. A
    // shifted, dropped or doubled byte therefore shows up in a comparison.
    for (int i = 0; i < n; ++i)
        b[i] = char(i * 13 + 5);
    return b;
}

} // namespace

// Both directions are checked against the hand-made record rather than against each other, so a
// layout error shared by Encode and Decode cannot cancel out.
TEST(DccMessage, EncodesAndDecodesEveryTypeAndLength)
{
    for (int type : {0, 3, 5}) {
        // An empty message, the smallest one, and one that fills the data room to its last byte.
        for (int length : {0, 1, 1492}) {
            SCOPED_TRACE(testing::Message() << "type " << type << " length " << length);
            const QByteArray data = Pattern(length);
            const QByteArray wire = HandMessage("860000000000001", type, data);
            tagDccMessage m;
            m.SetTerminalId(QStringLiteral("860000000000001"));
            m.nType = uint8_t(type);
            ASSERT_TRUE(m.SetData(reinterpret_cast<const uint8_t*>(data.constData()), length));
            // The whole record is compared, so the padding behind short data must be zero too.
            EXPECT_EQ(Hex(m.Encode()), Hex(wire));

            tagDccMessage back;
            ASSERT_TRUE(tagDccMessage::Decode(wire, back));
            EXPECT_EQ(back.TerminalId(), QStringLiteral("860000000000001"));
            EXPECT_EQ(back.nType, type);
            EXPECT_EQ(back.nDataLen, length);
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(back.abData), back.nDataLen), data);
        }
    }
}

// Each limit is tried one step past its edge: 1527 and 1529 bytes against a record of 1528, and
// 1493 bytes of data against a room of 1492.
TEST(DccMessage, RefusesWrongSizesAndLengths)
{
    const QByteArray good = HandMessage("1", 0, "ab");
    tagDccMessage m;
    EXPECT_FALSE(tagDccMessage::Decode(good.left(1527), m));         // truncated
    EXPECT_FALSE(tagDccMessage::Decode(good + QByteArray(1, 0), m)); // oversized
    // Only the length field is spoilt, to 0x05D5. The record keeps its right size, so the refusal
    // has to come from checking the length itself.
    QByteArray longLen = good;
    longLen[34] = char(1493 & 0xFF);
    longLen[35] = char(1493 >> 8);
    EXPECT_FALSE(tagDccMessage::Decode(longLen, m)); // data length past the data room
    // The temporary pattern lives until the end of the full expression, so the pointer stays valid
    // during the call.
    EXPECT_FALSE(m.SetData(reinterpret_cast<const uint8_t*>(Pattern(1493).constData()), 1493));

    // A 32-byte id without its terminating zero is cut to 31 characters.
    QByteArray fullId = HandMessage(QByteArray(32, 'A'), 0, "");
    // The type byte right behind the id is 0 here, so a plain C-string read would stop there and
    // return 32 characters. Expecting 31 shows that the last id byte is dropped.
    ASSERT_TRUE(tagDccMessage::Decode(fullId, m));
    EXPECT_EQ(m.TerminalId(), QString(31, 'A'));
}

// Every frame starts with four bytes: the type, a zero, and the body length with its low byte
// first. Names and secrets in a body each follow a single length byte.
TEST(RelayFrame, BuildsTheDocumentedBytes)
{
    struct Case
    {
        const char* name;
        QByteArray built;
        QByteArray expected;
    };
    // Lengths worked out: the auth body is 1 + 4 + 1 + 4 = 10 (0a00), the register body 1 + 11 + 1
    // + 4 = 17 (1100), and a message is 1528 = 0x05F8 (f805). The literals are split after an
    // escape such as \x04 because a hex escape would otherwise swallow the digits that follow it.
    const Case cases[] = {
        {"auth", CLedRelayFrame::BuildAuth("1001", "0000"),
         QByteArray::fromHex("01000a00") + "\x04"
                                           "1001"
                                           "\x04"
                                           "0000"},
        {"auth result ok", CLedRelayFrame::BuildResult(CLedRelayFrame::AuthResult, true),
         QByteArray::fromHex("8100010001")},
        {"send result refused", CLedRelayFrame::BuildResult(CLedRelayFrame::SendResult, false),
         QByteArray::fromHex("8200010000")},
        {"register", CLedRelayFrame::BuildRegister("QV-GP000001", "s3cr"),
         QByteArray::fromHex("10001100") + "\x0b"
                                           "QV-GP000001"
                                           "\x04"
                                           "s3cr"},
        {"register result", CLedRelayFrame::BuildResult(CLedRelayFrame::RegisterResult, true),
         QByteArray::fromHex("9000010001")},
        {"heartbeat", CLedRelayFrame::Build(CLedRelayFrame::Heartbeat, {}), QByteArray::fromHex("11000000")},
        {"data", CLedRelayFrame::Build(CLedRelayFrame::Data, "xyz"), QByteArray::fromHex("12000300") + "xyz"},
        {"message", CLedRelayFrame::Build(CLedRelayFrame::Message, HandMessage("7", 3, "")),
         QByteArray::fromHex("0200f805") + HandMessage("7", 3, "")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(c.built), Hex(c.expected)) << c.name;

    // Bodies that do not fit their type are not built.
    EXPECT_TRUE(CLedRelayFrame::BuildAuth("", "0000").isEmpty());
    EXPECT_TRUE(CLedRelayFrame::BuildAuth(QString(33, '1'), "0000").isEmpty());
    EXPECT_TRUE(CLedRelayFrame::BuildRegister("bad id", "s").isEmpty());
    EXPECT_TRUE(CLedRelayFrame::BuildRegister("../etc", "s").isEmpty());
    // One character more than the 31 that fit a message's id field together with its terminating
    // zero.
    EXPECT_TRUE(CLedRelayFrame::BuildRegister(QString(32, '1'), "s").isEmpty());
    EXPECT_TRUE(CLedRelayFrame::BuildRegister("A1", "").isEmpty());
    EXPECT_TRUE(CLedRelayFrame::BuildRegister("A1", QByteArray(65, 's')).isEmpty());
    EXPECT_TRUE(CLedRelayFrame::Build(CLedRelayFrame::Data, QByteArray(1493, 'x')).isEmpty());
    // An empty body is right for a heartbeat but refused for data, so the check depends on the
    // type.
    EXPECT_TRUE(CLedRelayFrame::Build(CLedRelayFrame::Data, {}).isEmpty());
    EXPECT_TRUE(CLedRelayFrame::Build(CLedRelayFrame::Message, QByteArray(1527, 0)).isEmpty());
}

// ParseAuth takes the body alone, without the four head bytes. The two length-prefixed fields must
// fill it exactly.
TEST(RelayFrame, ParsesCredentials)
{
    QByteArray user, password;
    EXPECT_TRUE(CLedRelayFrame::ParseAuth(QByteArray("\x04"
                                                     "1001"
                                                     "\x04"
                                                     "0000"),
                                          user, password));
    EXPECT_EQ(user, "1001");
    EXPECT_EQ(password, "0000");
    // In order: a password length of 5 with 4 bytes left, an empty user, one byte too many after
    // the password, and a user length of 9 with only 4 bytes behind it. The second literal states
    // its size because its leading zero would otherwise end it.
    for (const QByteArray& bad : {QByteArray("\x04"
                                             "1001"
                                             "\x05"
                                             "0000"),
                                  QByteArray("\x00\x01x", 3),
                                  QByteArray("\x04"
                                             "1001"
                                             "\x04"
                                             "00000"),
                                  QByteArray("\x09"
                                             "1001")})
        EXPECT_FALSE(CLedRelayFrame::ParseAuth(bad, user, password)) << Hex(bad);
}

TEST(RelayFrame, ParsesRegistrations)
{
    QByteArray id, secret;
    // Both fields at their longest. The 0xFF bytes show that a secret is carried as raw bytes and
    // need not be text.
    const QByteArray longest = CLedRelayFrame::BuildRegister(QString(31, 'A'), QByteArray(64, '\xff'));
    // The body is 1 + 31 + 1 + 64 = 97 bytes, behind a head of 4.
    ASSERT_EQ(longest.size(), 4 + 97);
    EXPECT_TRUE(CLedRelayFrame::ParseRegister(longest.mid(4), id, secret));
    EXPECT_EQ(id, QByteArray(31, 'A'));
    EXPECT_EQ(secret, QByteArray(64, '\xff'));
    struct Case
    {
        const char* name;
        QByteArray body;
    };
    // Each body breaks one rule. The id sent alone fails because its first letter, Q (0x51), is
    // read as a length of 81 with only 10 bytes behind it. In the last case \x41 is 65 and 65
    // bytes do follow, so the lengths agree and only the limit of 64 can refuse it.
    const Case bad[] = {
        {"empty", {}},
        {"the id alone, as older modems sent it", "QV-GP000001"},
        {"no secret", QByteArray("\x02"
                                 "A1\x00",
                                 4)},
        {"secret shorter than its length", QByteArray("\x02"
                                                      "A1\x05"
                                                      "abcd")},
        {"bytes after the secret", QByteArray("\x02"
                                              "A1\x01"
                                              "ab")},
        {"id longer than the body", QByteArray("\x09"
                                               "A1")},
        {"id with a slash", QByteArray("\x03"
                                       "A/1\x01"
                                       "s")},
        {"secret too long", QByteArray("\x02"
                                       "A1\x41") +
                                QByteArray(65, 's')},
    };
    for (const Case& c : bad)
        EXPECT_FALSE(CLedRelayFrame::ParseRegister(c.body, id, secret)) << c.name;
    // A register head whose length does not fit the type breaks the stream.
    EXPECT_FALSE(CLedRelayFrame::BodyFits(CLedRelayFrame::Register, 3));
    // One more than the longest body, 97. The 3 above is too short for two length bytes plus at
    // least one byte each of id and secret.
    EXPECT_FALSE(CLedRelayFrame::BodyFits(CLedRelayFrame::Register, 98));
}

// Feeding single bytes puts a break at every possible place, inside heads as well as bodies, so
// the reader has to keep partial frames between calls.
TEST(RelayFrameReader, CutsAStreamFedByteByByte)
{
    // The stream mixes a short body, an empty one, the longest data and a full message: 9 + 4 +
    // 1496 + 1532 = 3041 bytes.
    const QByteArray stream = CLedRelayFrame::BuildRegister("A1", "k") +
                              CLedRelayFrame::Build(CLedRelayFrame::Heartbeat, {}) +
                              CLedRelayFrame::Build(CLedRelayFrame::Data, Pattern(1492)) +
                              CLedRelayFrame::Build(CLedRelayFrame::Message, HandMessage("9", 0, "q"));
    CLedRelayFrameReader reader;
    std::vector<std::pair<int, QByteArray>> frames;
    for (char c : stream) {
        reader.Append(&c, 1);
        uint8_t type;
        QByteArray body;
        // Next returns 1 for each complete frame, so it is called until it returns something else.
        // An incomplete frame leaves the loop and waits for the next byte.
        while (reader.Next(type, body) == 1)
            frames.emplace_back(type, body);
    }
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0], std::make_pair(int(CLedRelayFrame::Register), QByteArray("\x02"
                                                                                  "A1\x01"
                                                                                  "k")));
    // With no body to wait for, the heartbeat is complete once its fourth head byte arrives.
    EXPECT_EQ(frames[1], std::make_pair(int(CLedRelayFrame::Heartbeat), QByteArray()));
    EXPECT_EQ(frames[2].second, Pattern(1492));
    EXPECT_EQ(frames[3].second, HandMessage("9", 0, "q"));
    // Nothing may be left over once the last frame has been cut.
    EXPECT_EQ(reader.Pending(), 0);
}

TEST(RelayFrameReader, ABadHeadBreaksTheStream)
{
    // Except for the heartbeat, only the four head bytes are given, with no body behind them. The
    // reader must therefore refuse on the head alone instead of waiting for the announced bytes.
    const QByteArray heads[] = {
        QByteArray::fromHex("77000000"),       // unknown type
        QByteArray::fromHex("11010000"),       // second byte not 0
        QByteArray::fromHex("1200d505"),       // data of 1493 bytes
        QByteArray::fromHex("0200f705"),       // message of 1527 bytes (truncated record)
        QByteArray::fromHex("0200f905"),       // message of 1529 bytes (oversized record)
        QByteArray::fromHex("1000ffff"),       // register of 65535 bytes
        QByteArray::fromHex("11000100") + "x", // heartbeat with a body
    };
    for (const QByteArray& head : heads) {
        CLedRelayFrameReader reader;
        // The good heartbeat arrives in the same piece as the bad head and must still be delivered
        // before the error is reported.
        reader.Append(CLedRelayFrame::Build(CLedRelayFrame::Heartbeat, {}) + head);
        uint8_t type;
        QByteArray body;
        EXPECT_EQ(reader.Next(type, body), 1);
        EXPECT_EQ(reader.Next(type, body), -1) << Hex(head);
        // After a bad head the start of the next frame is unknown, so even a well-formed frame
        // must not bring the reader back.
        reader.Append(CLedRelayFrame::Build(CLedRelayFrame::Heartbeat, {}));
        EXPECT_EQ(reader.Next(type, body), -1) << "a broken stream stays broken";
    }
}
