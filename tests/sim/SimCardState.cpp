/*
 * Turns the bytes of one accepted command into fields that can be read back. The raw body and a
 * count are stored for every code, also for one the switch does not know; the switch then changes
 * just the fields of that command. Missing bytes read as 0 through At, so a short body still gives
 * values, and no value is checked for its range.
 */
#include "SimCardState.h"

namespace {

// 0x25 gives 2 * 10 + 5 = 25; nibbles above 9 are not rejected.
int Bcd(uint8_t b)
{
    return (b >> 4) * 10 + (b & 0x0F);
}

uint8_t At(const QByteArray& a, int i)
{
    return i < a.size() ? uint8_t(a.at(i)) : 0;
}

} // namespace

void SimApplyCommand(SimCardState& s, int code, const QByteArray& body, const QByteArray& whole)
{
    s.payload[code] = body;
    s.accepted[code] += 1;
    switch (code) {
    // The seconds are added to the full minute because a sent 0x60 means 59, and QTime takes no
    // second 60.
    case 0xA4: // second + 1, minute, hour, day, month, weekday, year - 2000; all BCD but the weekday
        // Kept as a time without a zone (UTC), as the card has no zone either.
        s.clock =
            QDateTime(QDate(2000 + Bcd(At(body, 6)), Bcd(At(body, 4)), Bcd(At(body, 3))),
                      QTime(Bcd(At(body, 2)), Bcd(At(body, 1)), 0).addSecs(Bcd(At(body, 0)) - 1), Qt::UTC);
        s.clockWeekday = At(body, 5);
        break;
    case 0xA2: s.power = At(body, 0); break;
    case 0xA6:
        s.brightnessMode = At(body, 0);
        s.brightnessPoints.clear();
        if (s.brightnessMode != 0) {
            s.brightnessLevel = At(body, 1);
        } else {
            // Each point is three bytes kept as sent, without BCD decoding; mode 0 leaves
            // brightnessLevel at its earlier value.
            for (int i = 0; i < At(body, 1); ++i)
                s.brightnessPoints.push_back({At(body, 2 + 3 * i), At(body, 3 + 3 * i), At(body, 4 + 3 * i)});
        }
        break;
    case 0xA1:
        s.powerTimetable.clear();
        for (int i = 0; i < At(body, 0); ++i) {
            // The minute comes before the hour: body 01 30 07 00 22 gives {7, 30, 22, 0}.
            const int o = 1 + 4 * i;
            s.powerTimetable.push_back(
                {Bcd(At(body, o + 1)), Bcd(At(body, o)), Bcd(At(body, o + 3)), Bcd(At(body, o + 2))});
        }
        break;
    case 0xA3: s.deadline = QDate(2000 + Bcd(At(body, 0)), Bcd(At(body, 1)), Bcd(At(body, 2))); break;
    case 0xA5:
        s.lockFlag = At(body, 0);
        s.lockProgram = At(body, 1);
        break;
    case 0xF7:
        s.voice = {At(body, 0), At(body, 1), At(body, 2), At(body, 3)};
        s.voiceHistory.push_back(s.voice);
        break;
    case 0x9F: s.scanMode = body; break;
    case 0xA0: s.parameters = body; break;
    case 0xA8: s.programData1 = whole; break;
    case 0xB8: s.programData2 = whole; break;
    case 0xA9: s.dynamicAreas[At(body, 0)] = body.mid(1); break;
    // The first four bytes of the body are the length.
    case 0xAD: s.fontLibrary = body.mid(4); break;
    case 0xAB: s.firmware = body.mid(4); break;
    case 0xAE: ++s.bootRequests; break;
    case 0xAC: ++s.resets; break;
    case 0x25: s.mac = body; break;
    case 0xF2: s.mac = body.mid(1); break;
    case 0x24:
        s.ip = body.left(4);
        // Low byte first: 0x88 0x13 gives 0x1388 = 5000.
        s.ipPort = At(body, 4) | (At(body, 5) << 8);
        if (body.size() >= 16) { // the configuration broadcast also carries mask and gateway
            s.netMask = body.mid(8, 4);
            s.netGateway = body.mid(12, 4);
        }
        break;
    case 0xF1: // body: mode and its fields
        s.netConfigFrame = whole;
        s.netMode = At(body, 0);
        // The fields of the mode not chosen keep what an earlier command gave them.
        if (s.netMode == 0) {
            s.ip = body.mid(1, 4);
            s.netMask = body.mid(5, 4);
            s.netGateway = body.mid(9, 4);
            s.ipPort = At(body, 13) | (At(body, 14) << 8);
        } else {
            s.serverIp = body.mid(1, 4);
            s.serverPort = At(body, 5) | (At(body, 6) << 8);
            s.terminalName = body.mid(8, At(body, 7));
        }
        break;
    default: break;
    }
}
